#include "platform/core/TerminalText.h"

namespace platform {
namespace {

std::string EscapeHex(const char* prefix, unsigned value, int digits) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = prefix;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += hex[(value >> shift) & 0xf];
    return out;
}

}  // namespace

std::string EscapeControlCharacters(std::string_view text, char quote) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            out += EscapeHex("\\u", static_cast<unsigned char>(text[i + 1]), 4);
            ++i;
            continue;
        }
        if (c == quote && quote != '\0') {
            out += '\\';
            out += c;
            continue;
        }
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (byte < 0x20 || byte == 0x7f)
                    out += EscapeHex("\\x", byte, 2);
                else
                    out += c;
        }
    }
    return out;
}

}  // namespace platform
