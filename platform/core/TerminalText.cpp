#include "platform/core/TerminalText.h"

#include <ostream>

#include "platform/core/Utf8.h"

namespace platform {
namespace {

std::string EscapeHex(const char* prefix, unsigned value, int digits) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = prefix;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += hex[(value >> shift) & 0xf];
    return out;
}

unsigned CodePoint(std::string_view sequence) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(sequence[k]); };
    switch (sequence.size()) {
        case 1:
            return byte(0);
        case 2:
            return ((byte(0) & 0x1fu) << 6) | (byte(1) & 0x3fu);
        case 3:
            return ((byte(0) & 0x0fu) << 12) | ((byte(1) & 0x3fu) << 6) | (byte(2) & 0x3fu);
        default:
            return ((byte(0) & 0x07u) << 18) | ((byte(1) & 0x3fu) << 12) | ((byte(2) & 0x3fu) << 6) |
                   (byte(3) & 0x3fu);
    }
}

// Characters that reorder what is read, or break a line, without being control characters.
bool IsLayoutControl(unsigned code) {
    return code == 0x061c || code == 0x200e || code == 0x200f || (code >= 0x202a && code <= 0x202e) ||
           (code >= 0x2066 && code <= 0x2069) || code == 0x2028 || code == 0x2029;
}

struct EscapeRule {
    char quote = '\0';
    bool backslash = true;  // escape backslashes: the text is not escaped yet
};

// How one character (a well-formed UTF-8 sequence, or the bytes of an ill-formed one) is
// written: appended to `out`; returns how many characters it printed.
std::size_t Append(std::string& out, std::string_view character, bool wellFormed, const EscapeRule& rule) {
    if (!wellFormed) {
        for (const char c : character) out += EscapeHex("\\x", static_cast<unsigned char>(c), 2);
        return 4 * character.size();
    }
    const unsigned code = CodePoint(character);
    std::string escape;
    if (code == '\\' && rule.backslash) {
        escape = "\\\\";
    } else if (code == static_cast<unsigned char>(rule.quote) && rule.quote != '\0') {
        escape = std::string("\\") + rule.quote;
    } else if (code == '\n') {
        escape = "\\n";
    } else if (code == '\r') {
        escape = "\\r";
    } else if (code == '\t') {
        escape = "\\t";
    } else if (code < 0x20 || code == 0x7f) {
        escape = EscapeHex("\\x", code, 2);
    } else if ((code >= 0x80 && code <= 0x9f) || IsLayoutControl(code)) {
        escape = EscapeHex("\\u", code, 4);
    }
    if (escape.empty()) {
        out += character;
        return 1;
    }
    out += escape;
    return escape.size();
}

std::string LeftOut(std::size_t characters) {
    return " (+" + std::to_string(characters) + (characters == 1 ? " character" : " characters") +
           " left out)";
}

// The text escaped by the rule; with a limit, cut where what it prints would pass the limit,
// leaving room for the mark that says how many characters were left out.
std::string Escaped(std::string_view text, const EscapeRule& rule, std::size_t limit = 0) {
    constexpr std::size_t MarkRoom = 40;
    std::string out;
    out.reserve(text.size());
    std::size_t printed = 0;
    std::size_t cutBytes = 0;
    std::size_t cutAt = text.size();
    for (std::size_t at = 0; at < text.size();) {
        const auto sequence = NextUtf8Sequence(text.substr(at));
        printed += Append(out, text.substr(at, sequence.length), sequence.wellFormed, rule);
        at += sequence.length;
        if (limit != 0 && printed <= limit - MarkRoom) {
            cutBytes = out.size();
            cutAt = at;
        }
    }
    if (limit == 0 || printed <= limit) return out;
    out.resize(cutBytes);
    std::size_t left = 0;
    for (std::size_t at = cutAt; at < text.size(); at += NextUtf8Sequence(text.substr(at)).length) ++left;
    return out + LeftOut(left);
}

// A page or server can send megabytes in one text; nobody reads that on a terminal: the text
// is cut after MaxQuotedCharacters characters, escaped, and followed by the mark of what it lost.
std::string Bounded(std::string_view text, char quote, const std::string& around) {
    auto next = [&](std::size_t at) { return at + NextUtf8Sequence(text.substr(at)).length; };
    std::size_t cut = 0;
    for (std::size_t characters = 0; cut < text.size() && characters < MaxQuotedCharacters; ++characters)
        cut = next(cut);
    std::string bounded = around + Escaped(text.substr(0, cut), {quote, true}) + around;
    if (cut == text.size()) return bounded;
    std::size_t left = 0;
    for (std::size_t at = cut; at < text.size(); at = next(at)) ++left;
    return bounded + LeftOut(left);
}

}  // namespace

std::string EscapeControlCharacters(std::string_view text, char quote) {
    return Escaped(text, {quote, true});
}

std::string QuotedText(std::string_view text) {
    return Bounded(text, '"', "\"");
}

std::string BoundedText(std::string_view text) {
    return Bounded(text, '\0', "");
}

std::string TerminalLine(std::string_view line) {
    return Escaped(line, {'\0', false}, MaxLineCharacters);
}

std::string TerminalLines(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 1);
    for (std::size_t start = 0; start < text.size();) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        out += TerminalLine(text.substr(start, end - start));
        out += '\n';
        start = end + 1;
    }
    return out;
}

void WriteLines(std::ostream& out, std::string_view text) {
    const std::string lines = TerminalLines(text);
    out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
    out.flush();
}

void WriteLine(std::ostream& out, std::string_view line) {
    const std::string written = TerminalLine(line) + "\n";
    out.write(written.data(), static_cast<std::streamsize>(written.size()));
    out.flush();
}

}  // namespace platform
