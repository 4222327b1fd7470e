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
         R"("csi\u009b31m end\u0080")"},                 // C1 controls in UTF-8
        {"\xC2\xA0nbsp \xC2", "\"\xC2\xA0nbsp \xC2\""},  // not controls
    };
    for (const auto& c : cases) EXPECT_EQ(UIViewDescription::Quote(c.text), c.quoted) << c.quoted;
}

}  // namespace
