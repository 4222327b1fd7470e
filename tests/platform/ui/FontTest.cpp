#include <gtest/gtest.h>

#include "platform/ui/UIFont.h"
#include "platform/ui/UILabel.h"

using platform::CGSize;
using platform::UIFont;

TEST(FontTest, MetricsAreFixedMultiplesOfThePointSize) {
    const auto font = UIFont::SystemFontOfSize(16);
    EXPECT_EQ(font.LineHeight(), 20);
    EXPECT_EQ(font.Leading(), 20);
    EXPECT_EQ(font.WidthOfText("abcd"), 32);
    EXPECT_EQ(font.WidthOfText("\xE6\x89\x93\xE5\x8D\xA1"), 32);  // two wide characters
    EXPECT_NE(UIFont::BoldSystemFontOfSize(16), font);
    EXPECT_EQ(font.WithSize(18).LineHeight(), 22.5);
}

struct SizeCase {
    const char* text;
    CGSize constraint;
    CGSize expected;
};

class TextSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(TextSizeTest, WrapsWordsWithinTheBoundingSize) {
    const auto& c = GetParam();
    EXPECT_EQ(UIFont::SystemFontOfSize(16).SizeOfText(c.text, c.constraint), c.expected) << c.text;
}

// 16 points: 8 per character, lines of 20.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextSizeTest,
    testing::Values(SizeCase{"", {280, 60}, {0, 0}}, SizeCase{"Sign in failed", {280, 60}, {112, 20}},
                    // Two words that do not fit one line of 10 characters.
                    SizeCase{"hello there", {80, 60}, {40, 40}},
                    // A word longer than a line breaks between characters.
                    SizeCase{"abcdefghijkl", {80, 60}, {80, 40}},
                    // Only whole lines within the height count: 4 lines wanted, 3 fit.
                    SizeCase{"aaaa bbbb cccc dddd", {40, 60}, {32, 60}},
                    SizeCase{"one\ntwo", {280, 60}, {24, 40}},
                    // Trailing spaces take no room.
                    SizeCase{"abc   ", {280, 60}, {24, 20}},
                    SizeCase{"\xE6\x89\x93\xE5\x8D\xA1\xE6\x88\x90\xE5\x8A\x9F", {32, 60}, {32, 40}}));

TEST(FontTest, LabelsSizeToTheirTextWithinTheirLineLimit) {
    auto label = std::make_shared<platform::UILabel>();
    label->SetFont(UIFont::SystemFontOfSize(16));
    label->SetText("Version 1.0\nbuild 7");
    label->SizeToFit();
    EXPECT_EQ(label->Frame().Size, CGSize(88, 20));
    label->SetLines(0);
    label->SizeToFit();
    EXPECT_EQ(label->Frame().Size, CGSize(88, 40));
}
