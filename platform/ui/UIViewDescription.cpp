#include "platform/ui/UIViewDescription.h"

#include <algorithm>
#include <chrono>

#include "platform/core/TerminalText.h"

namespace platform {

std::string UIViewDescription::Quote(std::string_view text) {
    // Control characters would reach the terminal as escape sequences of the sender's choosing.
    return "\"" + EscapeControlCharacters(text, '"') + "\"";
}

std::string UIViewDescription::TimeLeft(Duration left) {
    const auto ms =
        std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(left).count());
    return std::to_string((ms + 999) / 1000) + " s left";
}

}  // namespace platform
