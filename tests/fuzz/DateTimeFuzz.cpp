// Date-and-time texts in the locales' formats and the server's shift format; a time that
// reads is a real calendar time, and one the clock can hold reads back from its instant.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Locale.h"
#include "platform/core/TimeZone.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

void Check(const std::optional<platform::LocalDateTime>& parsed) {
    if (!parsed) return;
    FUZZ_CHECK(parsed->IsValid());
    for (const auto& zone :
         {platform::TimeZone::Utc(), platform::TimeZone::FixedOffset(std::chrono::hours(-11))}) {
        if (const auto instant = zone.TryToInstant(*parsed)) FUZZ_CHECK(zone.ToLocal(*instant) == *parsed);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const auto invariant = platform::Locale::Invariant();
    static const auto comma = platform::Locale::CommaDecimal();
    Check(invariant.ParseDateTime(text));
    Check(comma.ParseDateTime(text));
    Check(platform::Locale::ParseDateTimeExact(text, "yyyy-MM-dd HH:mm[:ss]"));
    return 0;
}
