#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Console.h"

using namespace platform;

namespace {

// A server's or page's text in a console line cannot act on the terminal: control
// characters are written as the printout writes them, and the line stays one line.
TEST(ConsoleTest, ControlCharactersOfALineAreWrittenEscaped) {
    std::vector<std::string> written;
    Console::SetObserver([&](const std::string& line) { written.push_back(line); });
    const struct {
        std::string line;
        std::string shown;
    } cases[] = {
        {"OpenUrl refused an invalid URL: \x1b[2J\x1b]0;owned\x07",
         "OpenUrl refused an invalid URL: \\x1b[2J\\x1b]0;owned\\x07"},
        {"two\nlines\r\tand\x7f", "two\\nlines\\r\\tand\\x7f"},
        {"C1 \xc2\x9b"
         "31m and \xc3\xa9",
         "C1 \\u009b31m and \xc3\xa9"},
        {"a path C:\\x1b", "a path C:\\\\x1b"},
        {"plain \"quoted\" text", "plain \"quoted\" text"},
        // Bidirectional controls would reorder what a person reads.
        {"pay \u202efdp.exe \u202a\u202b\u202c\u202d", "pay \\u202efdp.exe \\u202a\\u202b\\u202c\\u202d"},
        {"\u2066isolated\u2069 \u2067\u2068 \u200emarks\u200f \u061c",
         "\\u2066isolated\\u2069 \\u2067\\u2068 \\u200emarks\\u200f \\u061c"},
        // Their neighbours are characters like any other.
        {"\u2065\u206a\u200d\u2010\u202f\u061b\u061d", "\u2065\u206a\u200d\u2010\u202f\u061b\u061d"},
        // A line or paragraph separator would break the line where a terminal honours it.
        {"one\u2028line\u2029", "one\\u2028line\\u2029"},
        // Bytes that are not UTF-8 show as what they are.
        {"cut \xe2\x80", "cut \\xe2\\x80"},
        {"lone \xff\xc0\xaf", "lone \\xff\\xc0\\xaf"},
    };
    for (const auto& c : cases) Console::WriteLine(c.line);
    Console::SetObserver({});
    ASSERT_EQ(written.size(), std::size(cases));
    for (std::size_t i = 0; i < written.size(); ++i) EXPECT_EQ(written[i], cases[i].shown) << cases[i].line;
}

}  // namespace
