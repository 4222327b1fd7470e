// The terminal's escaping of outside texts: a quoted text is one line, in quotes, and a line
// through the line writer is one line; neither leaves a character for the terminal to act on,
// both are bounded (a long text ends in what was left out), and the writer's rule holds again
// unchanged on its own output.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/TerminalText.h"
#include "platform/core/Utf8.h"
#include "platform/ui/UIViewDescription.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

// Nothing a terminal acts on: every character well-formed UTF-8, no control character, no
// bidirectional control, no line or paragraph separator.
void CheckInert(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto sequence = platform::NextUtf8Sequence(text.substr(i));
        FUZZ_CHECK(sequence.wellFormed);
        const auto c = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
        const auto third = i + 2 < text.size() ? static_cast<unsigned char>(text[i + 2]) : 0u;
        FUZZ_CHECK(c >= 0x20 && c != 0x7f);
        if (c == 0xc2) FUZZ_CHECK(next < 0x80 || next > 0x9f);
        // U+061C, U+200E/F, U+2028/9, U+202A..U+202E, U+2066..U+2069.
        FUZZ_CHECK(!(c == 0xd8 && next == 0x9c));
        FUZZ_CHECK(!(c == 0xe2 && next == 0x80 &&
                     (third == 0x8e || third == 0x8f || (third >= 0xa8 && third <= 0xae))));
        FUZZ_CHECK(!(c == 0xe2 && next == 0x81 && third >= 0xa6 && third <= 0xa9));
        i += sequence.length;
    }
}

std::size_t Characters(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i += platform::NextUtf8Sequence(text.substr(i)).length) ++count;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::UIViewDescription;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto quoted = UIViewDescription::Quote(text);
    const auto close = quoted.rfind('"');
    FUZZ_CHECK(quoted.size() >= 2 && quoted.front() == '"' && close > 0);
    const std::string_view mark = std::string_view(quoted).substr(close + 1);
    FUZZ_CHECK(mark.empty() || (mark.starts_with(" (+") && mark.ends_with(" left out)")));
    // At most twelve bytes a character kept: the escapes of an ill-formed sequence's three bytes.
    FUZZ_CHECK(close <= 1 + 12 * UIViewDescription::MaxQuotedCharacters);
    CheckInert(quoted);

    const auto line = platform::TerminalLine(text);
    CheckInert(line);
    FUZZ_CHECK(Characters(line) <= platform::MaxLineCharacters);
    FUZZ_CHECK(platform::TerminalLine(line) == line);
    FUZZ_CHECK(platform::TerminalLine(quoted) == platform::TerminalLine(platform::TerminalLine(quoted)));
    return 0;
}
