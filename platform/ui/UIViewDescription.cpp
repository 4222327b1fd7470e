#include "platform/ui/UIViewDescription.h"

#include <algorithm>
#include <chrono>

#include "platform/core/TerminalText.h"

namespace platform {

std::string UIViewDescription::Quote(std::string_view text) {
    // A character is a byte and the UTF-8 continuation bytes after it, four bytes at most, so
    // that stray continuation bytes cannot make one endless character.
    auto next = [&](std::size_t at) {
        std::size_t end = at + 1;
        while (end < text.size() && end - at < 4 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80)
            ++end;
        return end;
    };
    std::size_t cut = 0;
    for (std::size_t characters = 0; cut < text.size() && characters < MaxQuotedCharacters; ++characters)
        cut = next(cut);
    // Control characters would reach the terminal as escape sequences of the sender's choosing.
    std::string quoted = "\"" + EscapeControlCharacters(text.substr(0, cut), '"') + "\"";
    if (cut == text.size()) return quoted;
    // A page or server can send megabytes in one text; nobody reads that on a terminal.
    std::size_t left = 0;
    for (std::size_t at = cut; at < text.size(); at = next(at)) ++left;
    return quoted + " (+" + std::to_string(left) + (left == 1 ? " character" : " characters") + " left out)";
}

std::string UIViewDescription::TimeLeft(Duration left) {
    const auto ms =
        std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(left).count());
    return std::to_string((ms + 999) / 1000) + " s left";
}

}  // namespace platform
