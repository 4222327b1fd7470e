/*
 * Checks several small views: their registration by class name, a toolbar without a background and
 * a text view with ruled lines. Registered classes are created by name and tested for their type.
 * Drawing is checked by rendering a view and comparing the recorded paint operations, so no pixels
 * are compared.
 */
#include <gtest/gtest.h>

#include "platform/core/NSObject.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"
#include "views/LoadingOverlay.h"
#include "views/MyToolBar.h"
#include "views/NoteTextView.h"
#include "views/RegisterViews.h"
#include "views/TitleButton.h"

using namespace platform;

TEST(RegisterViewsTest, ExportsTheViewsUnderTheirClassNames) {
    hr::RegisterViews();
    // Registering a second time must do no harm; the lookups below run after both calls.
    hr::RegisterViews();
    // Pairs each exported name with a test for its class. The lambdas capture nothing, so they
    // convert to plain function pointers, and a cast to the wrong class yields null and fails the
    // check.
    const std::pair<const char*, bool (*)(const std::shared_ptr<NSObject>&)> cases[] = {
        {"LoadingOverlay",
         [](const auto& o) { return std::dynamic_pointer_cast<hr::LoadingOverlay>(o) != nullptr; }},
        {"Zerakmoor_TitleButton",
         [](const auto& o) { return std::dynamic_pointer_cast<hr::TitleButton>(o) != nullptr; }},
        {"Zerakmoor_MyToolBar",
         [](const auto& o) { return std::dynamic_pointer_cast<hr::MyToolBar>(o) != nullptr; }},
        {"Zerakmoor_NoteTextView",
         [](const auto& o) { return std::dynamic_pointer_cast<hr::NoteTextView>(o) != nullptr; }},
    };
    testsupport::TestEnvironment test;
    for (const auto& [name, isOfClass] : cases) {
        auto object = ClassRegistry::Create(name);
        // Fatal, since the object is used two lines below and an unknown name would leave nothing
        // to call.
        ASSERT_NE(object, nullptr) << name;
        EXPECT_TRUE(isOfClass(object)) << name;
        EXPECT_EQ(object->ExportedClassName(), name);
    }
}

TEST(MyToolBarTest, DrawsNothingWhereAPlainToolbarFillsItsBar) {
    testsupport::TestEnvironment test;
    UIToolbar plain(CGRect(0, 0, 80, 30));
    hr::MyToolBar bar(CGRect(0, 0, 80, 30));
    // The plain toolbar is the control: it proves that rendering records a bar's fill, which gives
    // the empty result below its meaning.
    EXPECT_FALSE(plain.RenderDrawing()->Paints().empty());
    EXPECT_TRUE(bar.RenderDrawing()->Paints().empty());
}

TEST(MyToolBarTest, ItsButtonsStillShowAndTakeTaps) {
    testsupport::TestEnvironment test;
    auto window = std::make_shared<UIWindow>(CGRect(0, 0, 320, 480));
    window->MakeKeyAndVisible();
    // The bar reaches to x 300 and y 475, inside the 320 x 480 window, so its button can be
    // tapped.
    auto bar = std::make_shared<hr::MyToolBar>(CGRect(220, 445, 80, 30));
    int taps = 0;
    auto item = std::make_shared<UIBarButtonItem>("Set up", UIBarButtonItemStyle::Plain,
                                                  [&](const auto&) { ++taps; });
    bar->SetItems({item}, false);
    window->AddSubview(bar);
    UIDriver driver;
    // Finds the button by its title on the screen, so it must be visible as well as enabled.
    driver.Tap("Set up");
    EXPECT_EQ(taps, 1);
}

TEST(NoteTextViewTest, IsLightGreyWithAnEighteenPointFont) {
    testsupport::TestEnvironment test;
    hr::NoteTextView note;
    EXPECT_EQ(note.BackgroundColor(), UIColor::FromRGB(229, 229, 229));
    EXPECT_EQ(note.Font(), UIFont::SystemFontOfSize(18));
}

TEST(NoteTextViewTest, RulesEachLineOverTheContentAndTheVisibleHeight) {
    testsupport::TestEnvironment test;
    hr::NoteTextView note;
    note.SetFrame({0, 0, 200, 100});
    note.SetFont(UIFont::SystemFontOfSize(16));  // leading 20
    // With no content, only the visible height of 100 counts towards the number of rules.
    note.SetContentSize({200, 0});

    const auto drawing = note.RenderDrawing();
    ASSERT_EQ(drawing->Paints().size(), 1u);
    const auto& paint = drawing->Paints().front();
    EXPECT_EQ(paint.Kind, CGContext::PaintKind::Stroke);
    EXPECT_EQ(paint.Color, (CGColor{0, 0, 0, 1}));
    EXPECT_EQ(paint.LineWidth, 1);
    // n = 100 / 20 = 5: the rules 1 to 4, each ending a point lower than it starts.
    using E = CGContext::PathElement;
    // Rule 1 runs from (10, 26.5) to (190, 27.5), leaving 10 points free on both sides of the
    // 200-point width. Rule 4 starts at 86.5.
    std::vector<CGContext::PathStep> expected;
    for (int i = 1; i <= 4; ++i) {
        expected.push_back({E::MoveTo, {10, 20.0 * i + 6.5}});
        expected.push_back({E::LineTo, {190, 20.0 * i + 7.5}});
    }
    // All rules belong to one path that is closed once at the end, which is why a single stroke is
    // recorded.
    expected.push_back({E::Close, {}});
    EXPECT_EQ(paint.Path, expected);

    // More content, more rules: (60 + 100) / 20 = 8.
    note.SetContentSize({200, 60});
    // Eight lines give the rules 1 to 7, each a move and a line, plus the closing step: 15.
    EXPECT_EQ(note.RenderDrawing()->Paints().front().Path.size(), 2u * 7 + 1);
}
