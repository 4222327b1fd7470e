#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace platform {

// Outside text on its way to a terminal: every control character (C0, NUL included, DEL, and
// C1, U+0080..U+009F), every bidirectional control (U+061C, U+200E, U+200F, U+202A..U+202E,
// U+2066..U+2069), the line and paragraph separators (U+2028, U+2029), each byte that is not
// UTF-8 and the backslash are written as escapes ("\n", "\x1b", "\u009b", "\u202e", "\xff",
// "\\"), so that no sender's text can move the cursor, clear the screen, retitle the window,
// break a line or reorder what a person reads. With a quote character, that one is escaped too.
std::string EscapeControlCharacters(std::string_view text, char quote = '\0');

// A text in double quotes on one line: quotes, backslashes, line breaks and tabs escaped as
// \" \\ \n \r \t, the rest as EscapeControlCharacters writes it, so that no text can send the
// terminal an escape sequence. A text longer than MaxQuotedCharacters is cut there, between two
// characters, and the closing quote is followed by how much was left out: "..." (+1200
// characters left out). A command line takes a quoted text back as it printed.
std::string QuotedText(std::string_view text);
inline constexpr std::size_t MaxQuotedCharacters = 4000;

// The text as QuotedText writes it, without the quotes: for a line that is the text itself (a
// command's echo).
std::string BoundedText(std::string_view text);

// The one rule for every line a terminal is given, whatever its parts came from: what the
// terminal could act on is escaped as above, except that a backslash stays as it stands (the
// line holds texts already escaped), and a line longer than MaxLineCharacters is cut between
// two characters, followed by how many it left out: "... (+1200 characters left out)". A line
// that went through it goes through again unchanged.
std::string TerminalLine(std::string_view line);
// A line holds a few whole texts (each cut at 4000 characters) and their escapes.
inline constexpr std::size_t MaxLineCharacters = 16000;

// Text of the program's own lines (each '\n' ends one): every line through TerminalLine, each
// ended by '\n'.
std::string TerminalLines(std::string_view text);

// The writer of every line that reaches a terminal: the text's lines through TerminalLines, then
// the stream is flushed. WriteLine writes one line, whatever line breaks it holds.
void WriteLines(std::ostream& out, std::string_view text);
void WriteLine(std::ostream& out, std::string_view line);

}  // namespace platform
