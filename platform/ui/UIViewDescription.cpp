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
    return std::to_string((ms + 999) / 1000) + " s left";
}

}  // namespace platform
