/*
 * Checks how a page's JSON answer is turned into a printout of title, lines, scroll offset and
 * items. The tests feed hand-written answers to the one reading function and compare the fields
 * that come back. Between them they cover malformed input, a complete item, broken surrogate
 * escapes and the limits of an item's index. In each of them a bad member costs only itself: it
 * falls back to a default while its neighbours are still read.
 */
#include <gtest/gtest.h>

#include "platform/web/WebPagePrintout.h"

using namespace platform;

namespace {

// The driver's page script answers from inside the page: whatever shape the answer takes,
// reading it never throws and keeps only members of the expected types.
TEST(WebPagePrintoutTest, AnswersOfAnyShapeReadWithoutThrowing) {
    // The counts are of entries that survive. In the second case the items are an object, 7 and
    // null, and only the object is kept although its members have the wrong types. In the third,
    // only the string among the lines counts, and items that are no array give none. Answers that
    // are not an object, are empty or break off give an empty printout.
    const struct {
        const char* answer;
        std::string title;
        std::size_t lines;
        std::size_t items;
    } cases[] = {
        {R"({"title":"Form","lines":["a","b"],"more":3,"items":[{"role":"link","text":"Next","index":0}]})",
         "Form", 2, 1},
        {R"({"title":5,"lines":"x","more":"many","items":[{"role":1,"index":"a","x":"y"},7,null]})", "", 0,
         1},
        {R"({"title":["t"],"lines":[1,"one",{}],"x":"far","items":{"role":"link"}})", "", 1, 0},
        {R"({"y":1e300,"items":[{"w":-3,"h":1e308,"x":1e300,"checked":"yes","disabled":1}]})", "", 0, 1},
        {"5", "", 0, 0},
        {"[]", "", 0, 0},
        {"", "", 0, 0},
        {"{\"title\":", "", 0, 0},
        {R"({"lines":["1","2","3","4","5","6","7","8"]})", "", 8, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        WebPagePrintout printout;
        ASSERT_NO_THROW(printout = WebPagePrintout::Read(c.answer));
        EXPECT_EQ(printout.Title, c.title);
        EXPECT_EQ(printout.Lines.size(), c.lines);
        // Holds even for the case with y at 1e300: a coordinate that far out is dropped and not
        // kept.
        EXPECT_EQ(printout.Offset, CGPoint());
        EXPECT_EQ(printout.Items.size(), c.items);
        for (const auto& item : printout.Items) {
            // One case sends a width of -3 and a height and x far out of range; the item stays,
            // with its rectangle brought within bounds.
            EXPECT_GE(item.Rect.Width(), 0);
            EXPECT_GE(item.Rect.Height(), 0);
            EXPECT_LT(std::abs(item.Rect.X()), 1e9);
            // "yes" and 1 are not JSON booleans, so they do not set the flags.
            EXPECT_FALSE(item.Checked);
            EXPECT_FALSE(item.Disabled);
        }
    }
}

// The flags are all true here, so a member that was skipped would show up as its default.
TEST(WebPagePrintoutTest, AnItemKeepsItsMembers) {
    const auto printout = WebPagePrintout::Read(
        R"({"x":0,"y":120,"items":[{"index":4,"role":"field","text":"","name":"days","label":"Days","value":"1",)"
        R"("type":"text","checked":true,"disabled":true,"focused":true,"x":8,"y":60,"w":70,"h":18}]})");
    EXPECT_EQ(printout.Offset, CGPoint(0, 120));
    ASSERT_EQ(printout.Items.size(), 1u);
    const auto& item = printout.Items.front();
    EXPECT_EQ(item.ElementRole, UIWebPageElement::Role::Field);
    EXPECT_EQ(item.Index, 4);
    EXPECT_EQ(item.Name, "days");
    EXPECT_EQ(item.Label, "Days");
    EXPECT_EQ(item.Value, "1");
    EXPECT_EQ(item.Type, "text");
    EXPECT_TRUE(item.Checked);
    EXPECT_TRUE(item.Disabled);
    EXPECT_TRUE(item.Focused);
    EXPECT_EQ(item.Rect, CGRect(8, 60, 70, 18));
}

}  // namespace

// JSON.stringify writes a text cut inside an emoji with its lone surrogate escaped: that
// character reads as U+FFFD and the rest of the page still reads.
TEST(WebPagePrintoutTest, ALoneSurrogateReadsAsTheReplacementCharacter) {
    const std::string replacement = "\xef\xbf\xbd";
    const struct {
        const char* text;  // as JSON writes it
        std::string read;
    } cases[] = {
        {R"(Smile \ud83d)", "Smile " + replacement},
        {R"(\ude00 low)", replacement + " low"},
        {R"(\uD83D\uD83D\uDE00)", replacement + "\xf0\x9f\x98\x80"},
        {R"(\ud83dx\ude00)", replacement + "x" + replacement},
        {R"(\ud83d\u0041)", replacement + "A"},
        {R"(\\ud83d is text)", R"(\ud83d is text)"},
        {R"(\ud83d\ude00 whole)", "\xf0\x9f\x98\x80 whole"},
        {R"(end \ud83d)", "end " + replacement},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = std::string("\"") + c.text + "\"";
        // The same text goes into the title, a line, an item's text and its label, since a lone
        // half in any of these must not spoil the rest of the answer.
        const auto printout = WebPagePrintout::Read(R"({"title":)" + text + R"(,"lines":["before",)" + text +
                                                    R"(],"items":[{"index":2,"role":"link","text":)" + text +
                                                    R"(,"label":)" + text + "}]}");
        EXPECT_EQ(printout.Title, c.read);
        EXPECT_EQ(printout.Lines, (std::vector<std::string>{"before", c.read}));
        ASSERT_EQ(printout.Items.size(), 1u);
        EXPECT_EQ(printout.Items[0].Text, c.read);
        EXPECT_EQ(printout.Items[0].Label, c.read);
        EXPECT_EQ(printout.Items[0].Index, 2);
    }
}

// The index names the element a click or a fill acts on: one the page did not give as a
// whole number names none (-1), never the first element.
TEST(WebPagePrintoutTest, AnIndexThatIsNoWholeNumberNamesNoElement) {
    // What counts is the value and not its spelling: 1e9 is whole and accepted. The index is an
    // int, so 2147483647 is the largest that fits, and one more gives -1 instead of wrapping
    // round.
    const struct {
        const char* index;  // the member as the answer holds it; empty: none
        int read;
    } cases[] = {
        {"", -1},
        {R"("index":"7",)", -1},
        {R"("index":1e9,)", 1000000000},
        {R"("index":2147483647,)", 2147483647},
        {R"("index":2147483648,)", -1},
        {R"("index":-1,)", -1},
        {R"("index":1.5,)", -1},
        {R"("index":null,)", -1},
        {R"("index":true,)", -1},
        {R"("index":[3],)", -1},
        {R"("index":1e300,)", -1},
        {R"("index":0,)", 0},
        {R"("index":7,)", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // Each member brings its own trailing comma, so the empty case still forms valid JSON.
        const auto printout = WebPagePrintout::Read(std::string(R"({"items":[{)") + c.index +
                                                    R"("role":"button","text":"Go"}]})");
        // The item itself is kept even when its index is refused.
        ASSERT_EQ(printout.Items.size(), 1u);
        EXPECT_EQ(printout.Items[0].Index, c.read);
    }
}
