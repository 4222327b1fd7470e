#include "app/TextTrim.h"

#include <array>

namespace hr {
namespace {

// UTF-8 forms of the white-space characters beyond ASCII.
constexpr std::array<std::string_view, 19> WideSpaces = {
    "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
    "\u2007", "\u2008", "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000",
};

bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Length of the white-space character at the front (or back) of the text, 0 when none.
std::size_t SpaceAtFront(std::string_view text) {
    if (text.empty()) return 0;
    if (IsAsciiSpace(text.front())) return 1;
    for (auto space : WideSpaces)
        if (text.starts_with(space)) return space.size();
    return 0;
}

std::size_t SpaceAtBack(std::string_view text) {
    if (text.empty()) return 0;
    if (IsAsciiSpace(text.back())) return 1;
    for (auto space : WideSpaces)
        if (text.ends_with(space)) return space.size();
    return 0;
}

}  // namespace

std::string TrimWhiteSpace(std::string_view text) {
    while (auto n = SpaceAtFront(text)) text.remove_prefix(n);
    while (auto n = SpaceAtBack(text)) text.remove_suffix(n);
    return std::string(text);
}

}  // namespace hr
