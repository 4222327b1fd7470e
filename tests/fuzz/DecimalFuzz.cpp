// Decimal texts in the invariant and a comma-decimal form: a number that parses prints as a
// text that parses back to the same number.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Decimal.h"
#include "platform/core/Locale.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const auto comma = platform::Locale::CommaDecimal();
    platform::Decimal value;
    if (platform::Decimal::TryParse(text, value)) {
        FUZZ_CHECK(platform::Decimal::Parse(value.ToString()) == value);
        FUZZ_CHECK(platform::Decimal::Parse(value.ToString()).Scale() == value.Scale());
    }
    if (platform::Decimal::TryParse(text, comma, value))
        FUZZ_CHECK(platform::Decimal::Parse(value.ToString(comma), comma) == value);
    return 0;
}
