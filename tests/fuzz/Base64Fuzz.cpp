// Base-64 texts (pictures and keychain data travel in it): decoding never fails but with
// FormatException, and what decodes encodes back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Base64.h"
#include "platform/core/Exceptions.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto bytes = platform::Base64::Decode(text);
        FUZZ_CHECK(platform::Base64::Decode(platform::Base64::Encode(bytes)) == bytes);
    } catch (const platform::FormatException&) {
    }
    const auto encoded = platform::Base64::Encode(text);
    const auto decoded = platform::Base64::Decode(encoded);
    FUZZ_CHECK(std::string_view(reinterpret_cast<const char*>(decoded.data()), decoded.size()) == text);
    return 0;
}
