#pragma once

#include <string>
#include <string_view>

namespace hr {

// The text without leading and trailing white space: the ASCII white-space characters and
// the Unicode space separators (no-break and ideographic spaces included), in UTF-8.
std::string TrimWhiteSpace(std::string_view text);

// Whether the text is absent from view: empty or white space only.
inline bool IsBlank(std::string_view text) {
    return TrimWhiteSpace(text).empty();
}

}  // namespace hr
