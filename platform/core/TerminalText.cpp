#include "platform/core/TerminalText.h"

namespace platform {
namespace {

std::string EscapeHex(const char* prefix, unsigned value, int digits) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = prefix;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += hex[(value >> shift) & 0xf];
    return out;
}

// The length in bytes of a bidirectional control at `at` (U+061C, U+200E, U+200F,
// U+202A..U+202E, U+2066..U+2069 in UTF-8), else 0; its code point goes to `code`.
std::size_t BidiControlAt(std::string_view text, std::size_t at, unsigned& code) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
    if (byte(0) == 0xd8 && at + 1 < text.size() && byte(1) == 0x9c) {
        code = 0x061c;
        return 2;
    }
    if (byte(0) != 0xe2 || at + 2 >= text.size()) return 0;
    code = 0x2000 | ((byte(1) & 0x0fu) << 6) | (byte(2) & 0x3fu);
    const bool bidi = (byte(1) == 0x80 || byte(1) == 0x81) && byte(2) >= 0x80 && byte(2) <= 0xbf &&
                      (code == 0x200e || code == 0x200f || (code >= 0x202a && code <= 0x202e) ||
                       (code >= 0x2066 && code <= 0x2069));
    return bidi ? 3 : 0;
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
        unsigned code = 0;
        if (const auto length = BidiControlAt(text, i, code); length > 0) {
            out += EscapeHex("\\u", code, 4);
            i += length - 1;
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
