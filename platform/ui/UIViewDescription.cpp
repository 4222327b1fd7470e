#include "platform/ui/UIViewDescription.h"

#include <algorithm>
#include <chrono>

#include "platform/core/TerminalText.h"

namespace platform {

std::string UIViewDescription::Quote(std::string_view text) {
    return QuotedText(text);
}

std::string UIViewDescription::Name(std::string_view identifier) {
    // As typed after a command: a word of characters that need no escape and no quotes.
    const bool plain = !identifier.empty() && identifier.size() <= MaxQuotedCharacters &&
                       identifier.find_first_of(" \"\\") == std::string_view::npos &&
                       EscapeControlCharacters(identifier) == identifier;
    return "#" + (plain ? std::string(identifier) : Quote(identifier));
}

std::string UIViewDescription::TimeLeft(Duration left) {
    const auto ms =
        std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(left).count());
    return std::to_string((ms + 999) / 1000) + " s left";
}

}  // namespace platform
