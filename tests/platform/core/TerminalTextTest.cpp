#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/core/TerminalText.h"

using namespace platform;

namespace {

std::string Repeated(const std::string& part, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += part;
    return text;
}

// The line writer's rule: whatever a line holds, what reaches the terminal is one line with
// nothing the terminal acts on, and texts already escaped (backslashes) pass as they are.
TEST(TerminalTextTest, ALineCarriesNothingTheTerminalActsOn) {
    const struct {
        std::string line, written;
    } cases[] = {
        {"screen \"Play\" [PlayScreen]", "screen \"Play\" [PlayScreen]"},
        {"quoted \"a\\\\b \\x1b\" stays", "quoted \"a\\\\b \\x1b\" stays"},
        {"title\x1b]0;PWNED\x07\x1b[31mRED", "title\\x1b]0;PWNED\\x07\\x1b[31mRED"},
        {"forged\nalert \"127.0.0.1\"\r\tx", "forged\\nalert \"127.0.0.1\"\\r\\tx"},
        {std::string("nul\0after", 9), "nul\\x00after"},
        {"csi \xc2\x9b"
         "31m del\x7f",
         "csi \\u009b31m del\\x7f"},
        {"pay \u202efdp.exe \u2066x\u2069 \u061c", "pay \\u202efdp.exe \\u2066x\\u2069 \\u061c"},
        {"one\u2028two\u2029", "one\\u2028two\\u2029"},
        {"broken \xff\xe2\x80 end", "broken \\xff\\xe2\\x80 end"},
        {"\xe5\xbc\xa0 \xf0\x9f\x98\x80 \xc2\xa0", "\xe5\xbc\xa0 \xf0\x9f\x98\x80 \xc2\xa0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TerminalLine(c.line), c.written) << c.written;
        EXPECT_EQ(TerminalLine(TerminalLine(c.line)), TerminalLine(c.line))
            << "again unchanged: " << c.written;
    }
}

// A line longer than the bound is cut between two characters and says how much it left out;
// the cut line goes through again unchanged.
TEST(TerminalTextTest, ALongLineIsCutWithAMarkOfWhatIsLeftOut) {
    const std::string fits = Repeated("x", MaxLineCharacters);
    EXPECT_EQ(TerminalLine(fits), fits);
    const auto cut = TerminalLine(Repeated("x", 1000000));
    EXPECT_LE(cut.size(), MaxLineCharacters);
    EXPECT_TRUE(cut.starts_with("xxxx")) << cut.substr(0, 10);
    const auto mark = cut.find(" (+");
    ASSERT_NE(mark, std::string::npos);
    EXPECT_EQ(cut.substr(mark), " (+" + std::to_string(1000000 - mark) + " characters left out)");
    EXPECT_EQ(TerminalLine(cut), cut);
    // Escapes count as what they print, and a character is never split.
    const auto escaped = TerminalLine(Repeated("\x1b\xe2\x82\xac", 100000));
    EXPECT_LE(escaped.size(), 3 * MaxLineCharacters);
    const auto kept = escaped.substr(0, escaped.find(" (+"));
    EXPECT_TRUE(kept.ends_with("\xe2\x82\xac") || kept.ends_with("\\x1b")) << kept.substr(kept.size() - 10);
    EXPECT_EQ(TerminalLine(escaped), escaped);
}

// The writer puts each line on its own, ends every one, and never stops at a NUL.
TEST(TerminalTextTest, TheWriterWritesEveryLineWhole) {
    std::ostringstream out;
    WriteLines(out, std::string("first\nsecond \x1b[2J\0third\nlast", 28));
    EXPECT_EQ(out.str(), "first\nsecond \\x1b[2J\\x00third\nlast\n");
    std::ostringstream one;
    WriteLine(one, "a line\nthat is one");
    EXPECT_EQ(one.str(), "a line\\nthat is one\n");
}

}  // namespace
