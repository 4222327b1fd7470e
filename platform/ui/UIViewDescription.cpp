#include "platform/ui/UIViewDescription.h"

#include <algorithm>
#include <chrono>

namespace platform {

namespace {

std::string Hex(const char* prefix, unsigned value, int digits) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = prefix;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += hex[(value >> shift) & 0xf];
    return out;
}

}  // namespace

std::string UIViewDescription::Quote(std::string_view text) {
    std::string quoted = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        // Control characters would reach the terminal as escape sequences of the sender's
        // choosing: C0, DEL, and C1 (U+0080..U+009F, two bytes in UTF-8) are shown escaped.
        if (byte == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            quoted += Hex("\\u", static_cast<unsigned char>(text[i + 1]), 4);
            ++i;
            continue;
        }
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
                if (byte < 0x20 || byte == 0x7f)
                    quoted += Hex("\\x", byte, 2);
                else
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
