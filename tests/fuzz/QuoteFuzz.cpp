// The printout's quoting of server texts: one line, in quotes, with no control character
// left for the terminal to act on, and bounded: a long text ends in what was left out.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/ui/UIViewDescription.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::UIViewDescription;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto quoted = UIViewDescription::Quote(text);
    const auto close = quoted.rfind('"');
    FUZZ_CHECK(quoted.size() >= 2 && quoted.front() == '"' && close > 0);
    const std::string_view mark = std::string_view(quoted).substr(close + 1);
    FUZZ_CHECK(mark.empty() || (mark.starts_with(" (+") && mark.ends_with(" left out)")));
    // At most eight bytes a character kept: an escape (\uHHHH) and stray continuation bytes.
    FUZZ_CHECK(close <= 1 + 8 * UIViewDescription::MaxQuotedCharacters);
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        const auto c = static_cast<unsigned char>(quoted[i]);
        FUZZ_CHECK(c >= 0x20 && c != 0x7f);
        const auto next = i + 1 < quoted.size() ? static_cast<unsigned char>(quoted[i + 1]) : 0u;
        const auto third = i + 2 < quoted.size() ? static_cast<unsigned char>(quoted[i + 2]) : 0u;
        if (c == 0xc2) FUZZ_CHECK(next < 0x80 || next > 0x9f);
        // No bidirectional control: U+061C, U+200E/F, U+202A..U+202E, U+2066..U+2069.
        FUZZ_CHECK(!(c == 0xd8 && next == 0x9c));
        FUZZ_CHECK(!(c == 0xe2 && next == 0x80 &&
                     (third == 0x8e || third == 0x8f || (third >= 0xaa && third <= 0xae))));
        FUZZ_CHECK(!(c == 0xe2 && next == 0x81 && third >= 0xa6 && third <= 0xa9));
    }
    return 0;
}
