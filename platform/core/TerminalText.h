#pragma once

#include <string>
#include <string_view>

namespace platform {

// Outside text on its way to a terminal: every control character (C0, DEL, and C1,
// U+0080..U+009F, two bytes in UTF-8), every bidirectional control (U+061C, U+200E, U+200F,
// U+202A..U+202E, U+2066..U+2069) and the backslash are written as escapes ("\n", "\x1b",
// "\u009b", "\u202e"), so that no sender's text can move the cursor, clear the screen, retitle
// the window or reorder what a person reads. With a quote character, that one is escaped too.
std::string EscapeControlCharacters(std::string_view text, char quote = '\0');

}  // namespace platform
