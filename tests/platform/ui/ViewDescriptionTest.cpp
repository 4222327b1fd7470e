#include <gtest/gtest.h>

#include <string>

#include "platform/ui/UIViewDescription.h"

namespace {

using platform::UIViewDescription;

TEST(ViewDescriptionTest, QuotedTextsCarryNoControlCharacters) {
    struct Case {
        std::string text, quoted;
    };
    const std::vector<Case> cases = {
        {"plain \xE5\xBC\xA0 text", "\"plain \xE5\xBC\xA0 text\""},
        {"say \"hi\" \\ now", R"("say \"hi\" \\ now")"},
        {"a\nb\rc\td", R"("a\nb\rc\td")"},
        // A server's status text must not clear the screen or retitle the terminal.
        {"\x1b[2J\x1b]0;owned\x07", R"("\x1b[2J\x1b]0;owned\x07")"},
        {std::string("nul\0del\x7f", 8), R"("nul\x00del\x7f")"},
        {"\x01\x1f", R"("\x01\x1f")"},
        {"csi\xC2\x9B"
         "31m end\xC2\x80",
         R"("csi\u009b31m end\u0080")"},       // C1 controls in UTF-8
        {"\xC2\xA0nbsp", "\"\xC2\xA0nbsp\""},  // not a control
        // Bytes that are not UTF-8, and the line and paragraph separators.
        {"cut \xC2 \xED\xA0\x80", R"("cut \xc2 \xed\xa0\x80")"},
        {"a\u2028b\u2029", R"("a\u2028b\u2029")"},
        // Bidirectional controls would reorder the line a person reads.
        {"Pay \u202Efdp.exe", R"("Pay \u202efdp.exe")"},
        {"\u2066a\u2069\u200Fb\u061C", R"("\u2066a\u2069\u200fb\u061c")"},
    };
    for (const auto& c : cases) EXPECT_EQ(UIViewDescription::Quote(c.text), c.quoted) << c.quoted;
}

}  // namespace

// A page or server can send megabytes in one text: the printout keeps what a person reads and
// says how much it left out, cutting between characters.
TEST(ViewDescriptionTest, ALongTextIsCutWithAMarkOfWhatIsLeftOut) {
    constexpr std::size_t max = UIViewDescription::MaxQuotedCharacters;
    const std::string euro = "\xE2\x82\xAC";
    auto repeated = [](const std::string& part, std::size_t times) {
        std::string text;
        for (std::size_t i = 0; i < times; ++i) text += part;
        return text;
    };
    struct Case {
        std::string text, quoted;
    };
    const std::vector<Case> cases = {
        {repeated("x", max), "\"" + repeated("x", max) + "\""},
        {repeated("x", max + 1), "\"" + repeated("x", max) + "\" (+1 character left out)"},
        {repeated("x", 5 * 1000 * 1000), "\"" + repeated("x", max) + "\" (+4996000 characters left out)"},
        {repeated(euro, max + 20), "\"" + repeated(euro, max) + "\" (+20 characters left out)"},
        {"a" + repeated(euro, max), "\"a" + repeated(euro, max - 1) + "\" (+1 character left out)"},
        // Bytes that are not UTF-8 are a character each, written as their escapes.
        {"\xF0" + repeated("\x80", 100000),
         "\"\\xf0" + repeated("\\x80", max - 1) + "\" (+96001 characters left out)"},
        // Counted before escaping: an escape is one character of the text.
        {repeated("\x1b", max + 2), "\"" + repeated("\\x1b", max) + "\" (+2 characters left out)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        EXPECT_EQ(UIViewDescription::Quote(c.text), c.quoted);
    }
}
