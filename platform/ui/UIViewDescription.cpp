#include "platform/ui/UIViewDescription.h"

#include <algorithm>
#include <chrono>

namespace platform {

std::string UIViewDescription::Quote(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                quoted += "\\\"";
                break;
            case '\\':
                quoted += "\\\\";
                break;
            case '\n':
                quoted += "\\n";
                break;
            case '\r':
                quoted += "\\r";
                break;
            case '\t':
                quoted += "\\t";
                break;
            default:
                quoted += c;
        }
    }
    return quoted + "\"";
}

std::string UIViewDescription::TimeLeft(Duration left) {
    const auto ms =
        std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(left).count());
    std::string seconds = std::to_string(ms / 1000);
    if (ms % 1000 != 0) {
        const auto fraction = ms % 1000;
        std::string digits{'.', char('0' + fraction / 100), char('0' + fraction / 10 % 10),
                           char('0' + fraction % 10)};
        digits.erase(digits.find_last_not_of('0') + 1);
        seconds += digits;
    }
    return seconds + " s left";
}

}  // namespace platform
