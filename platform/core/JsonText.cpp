#include "platform/core/JsonText.h"

#include <optional>

#include "platform/core/Utf8.h"

namespace platform {
namespace {

int JsonHexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The UTF-16 unit of a "\uXXXX" escape at `at`, if there is one.
std::optional<unsigned> EscapedUnit(std::string_view text, std::size_t at) {
    // All six characters must be present; an offset beyond the end also gives nullopt, so callers
    // may look ahead freely.
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return std::nullopt;
    unsigned unit = 0;
    for (std::size_t k = at + 2; k < at + 6; ++k) {
        const int digit = JsonHexDigit(text[k]);
        if (digit < 0) return std::nullopt;
        unit = unit * 16 + static_cast<unsigned>(digit);
    }
    return unit;
}

}  // namespace

std::string WithBrokenCharactersReplaced(std::string_view json) {
    const std::string text = WithReplacementCharacters(json);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        const auto unit = EscapedUnit(text, i);
        if (!unit || *unit < 0xd800 || *unit > 0xdfff) {
            // An escape other than a surrogate's goes as it is, with the character it escapes.
            out.append(text, i, 2);
            ++i;
            continue;
        }
        const auto low = EscapedUnit(text, i + 6);
        if (*unit <= 0xdbff && low && *low >= 0xdc00 && *low <= 0xdfff) {
            out.append(text, i, 12);
            i += 11;
        } else {
            out += "\\ufffd";
            i += 5;
        }
    }
    return out;
}

bool HasBrokenCharacters(std::string_view json) {
    for (std::size_t i = 0; i < json.size();) {
        const auto byte = static_cast<unsigned char>(json[i]);
        if (byte >= 0x80) {
            const auto sequence = NextUtf8Sequence(json.substr(i));
            if (!sequence.wellFormed) return true;
            i += sequence.length;
            continue;
        }
        if (json[i] != '\\' || i + 1 >= json.size()) {
            ++i;
            continue;
        }
        const auto unit = EscapedUnit(json, i);
        if (!unit || *unit < 0xd800 || *unit > 0xdfff) {
            // The escaped character is looked at on its own when it is not ASCII.
            i += static_cast<unsigned char>(json[i + 1]) < 0x80 ? 2 : 1;
            continue;
        }
        const auto low = EscapedUnit(json, i + 6);
        if (*unit > 0xdbff || !low || *low < 0xdc00 || *low > 0xdfff) return true;
        i += 12;
    }
    return false;
}

}  // namespace platform
