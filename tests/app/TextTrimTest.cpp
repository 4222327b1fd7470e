#include <gtest/gtest.h>

#include "app/TextTrim.h"

namespace apptest {
namespace {

TEST(TextTrimTest, RemovesWhiteSpaceAtBothEndsOnly) {
    struct Case {
        const char* text;
        const char* trimmed;
    };
    for (const auto& c : {
             Case{"", ""}, Case{"   ", ""}, Case{" alice ", "alice"}, Case{"\t\r\nalice\v\f", "alice"},
             Case{"al ice", "al ice"}, Case{"\u3000alice\u00A0", "alice"},  // ideographic and no-break spaces
             Case{"\u2003\u202F\u205F", ""},          // em, narrow no-break and math spaces
             Case{"\u00E9t\u00E9", "\u00E9t\u00E9"},  // other characters, multi-byte ones included
             Case{"\u200B x", "\u200B x"},            // a zero-width space is no white space
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(hr::TrimWhiteSpace(c.text), c.trimmed);
        EXPECT_EQ(hr::IsBlank(c.text), std::string(c.trimmed).empty());
    }
}

}  // namespace
}  // namespace apptest
