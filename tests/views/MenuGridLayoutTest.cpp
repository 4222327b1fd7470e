/*
 * Checks a button that stacks its image above its title, the grid that lays such buttons out in a
 * parent view, and the picture chosen for a count badge. Two helpers supply input: one writes real
 * PNG files, the other makes items that have only a title. The grid tests hand a parent and items
 * to LayoutButtons, then read frames, tags and subview order back. Tests that touch views set up
 * an environment first, since pictures are looked up in its folders.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/graphics/PngCodec.h"
#include "platform/ui/UIImageView.h"
#include "tests/support/TestEnvironment.h"
#include "views/ViewTexts.h"
#include "views/MenuGridLayout.h"

using namespace platform;

namespace {

// Fills a picture with the byte 200, four bytes to a pixel, so 40 x 40 takes 6400 bytes before
// encoding. The folders are made first because an output stream does not create them.
void WritePng(const std::filesystem::path& path, int width, int height) {
    std::filesystem::create_directories(path.parent_path());
    const auto bytes =
        PngCodec::Encode(CGImage(width, height, std::vector<std::uint8_t>(width * height * 4, 200)));
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before a test loads it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Titles count from 0: Items(2) gives "Item 0" and "Item 1". The count must not be negative, as
// the cast to an unsigned size would turn it into a huge one.
std::vector<hr::MenuItem> Items(int count) {
    std::vector<hr::MenuItem> items(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) items[static_cast<std::size_t>(i)].Title = "Item " + std::to_string(i);
    return items;
}

}  // namespace

TEST(TitleButtonTest, PutsTheImageInTheUpperSeventyAndTheTitleInTheLowerThirtyPercent) {
    testsupport::TestEnvironment test;
    hr::TitleButton button;
    // 0.7f widened is about 0.69999999, so expected frames must be computed from this value and
    // not from a literal 0.7.
    const CGFloat ratio = static_cast<CGFloat>(0.7f);
    EXPECT_EQ(button.ImageRatio(), ratio);
    EXPECT_NE(ratio, 0.7);  // the single-precision value, widened
    EXPECT_EQ(button.ButtonType(), UIButtonType::Custom);
    EXPECT_EQ(button.TitleLabel()->Font(), UIFont::SystemFontOfSize(15));
    EXPECT_EQ(button.TitleLabel()->TextAlignment(), UITextAlignment::Center);
    EXPECT_EQ(button.ImageView()->ContentMode(), UIViewContentMode::ScaleAspectFit);

    // The content rectangle's origin is ignored.
    const CGRect content(7, 9, 80, 100);
    EXPECT_EQ(button.ImageRectForContentRect(content), CGRect(0, 0, 80, 100 * ratio));
    // The title starts where the image ends, at about 70, and takes the remaining 30 or so, so the
    // two heights add up to the content's 100.
    EXPECT_EQ(button.TitleRectForContentRect(content), CGRect(0, 100 * ratio, 80, 100 * (1 - ratio)));
}

TEST(MenuGridLayoutTest, ConstructorsKeepTheDefaultsTheyAreNotGiven) {
    // A single argument is the spacing, not the size; with two, the spacing comes first.
    const hr::MenuGridLayout plain, spaced(220), both(5, 60);
    EXPECT_EQ(plain.Spacing, 10);
    EXPECT_EQ(plain.ItemSize, 80);
    EXPECT_EQ(spaced.Spacing, 220);
    EXPECT_EQ(spaced.ItemSize, 80);
    EXPECT_EQ(both.Spacing, 5);
    EXPECT_EQ(both.ItemSize, 60);
}

TEST(MenuGridLayoutTest, PlacesThreeToARowFourteenPointsBetweenRows) {
    testsupport::TestEnvironment test;
    auto parent = std::make_shared<UIView>(CGRect(0, 0, 320, 600));
    auto existing = std::make_shared<UIView>();
    // A view already in the parent shows that the layout appends its buttons and leaves earlier
    // subviews alone.
    parent->AddSubview(existing);

    const auto buttons = hr::MenuGridLayout(220).LayoutButtons(parent, Items(10));

    // The gap is (320 - 3 * 80) / 4 = 20, so the columns start at 20, 120 and 220. The first row
    // stands at spacing plus gap, 220 + 20 = 240, and each further row 80 + 14 = 94 lower.
    const CGPoint origins[] = {{20, 240},  {120, 240}, {220, 240}, {20, 334},  {120, 334},
                               {220, 334}, {20, 428},  {120, 428}, {220, 428}, {20, 522}};
    // Fatal checks, because the loop below indexes both lists and would read past a short one.
    ASSERT_EQ(buttons.size(), 10u);
    ASSERT_EQ(parent->Subviews().size(), 11u);
    EXPECT_EQ(parent->Subviews().front(), existing);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->Frame(), CGRect(origins[i], {80, 80})) << i;
        EXPECT_EQ(buttons[i]->Tag(), static_cast<int>(i));
        EXPECT_EQ(buttons[i]->Title(UIControlState::Normal), "Item " + std::to_string(i));
        // Subview 0 is the existing view, so button i is subview i + 1.
        EXPECT_EQ(parent->Subviews()[i + 1], buttons[i]);
    }
}

TEST(MenuGridLayoutTest, ANarrowParentGivesANegativeGapAndOverlappingButtons) {
    testsupport::TestEnvironment test;
    auto parent = std::make_shared<UIView>(CGRect(0, 0, 200, 400));
    const auto buttons = hr::MenuGridLayout().LayoutButtons(parent, Items(4));
    // gap = (200 - 240) / 4 = -10
    EXPECT_EQ(buttons[0]->Frame().Origin, CGPoint(-10, 0));
    // One column step is 80 - 10 = 70, so the second button starts at 60 while the first reaches
    // to 70. The rows begin at spacing plus gap, 10 - 10 = 0.
    EXPECT_EQ(buttons[1]->Frame().Origin, CGPoint(60, 0));
    // The fourth item opens the second row: back to the first column and 80 + 14 = 94 down.
    EXPECT_EQ(buttons[3]->Frame().Origin, CGPoint(-10, 94));
}

TEST(MenuGridLayoutTest, AnEmptyListAddsNothingAndASecondCallAddsASecondSet) {
    testsupport::TestEnvironment test;
    auto parent = std::make_shared<UIView>(CGRect(0, 0, 320, 480));
    hr::MenuGridLayout layout;
    EXPECT_TRUE(layout.LayoutButtons(parent, {}).empty());
    EXPECT_TRUE(parent->Subviews().empty());
    layout.LayoutButtons(parent, Items(2));
    // The layout does not clear what an earlier call added, so a caller that wants to refresh a
    // grid must remove the old buttons itself.
    layout.LayoutButtons(parent, Items(2));
    EXPECT_EQ(parent->Subviews().size(), 4u);
    EXPECT_THROW(layout.LayoutButtons(nullptr, Items(1)), std::invalid_argument);
}

TEST(MenuGridLayoutTest, ButtonsShowTheItemsImageTitleAndColourAndRunItsActionOnATap) {
    testsupport::TestEnvironment test;
    const auto picture = test.DataFolder() / "menu" / "Schedule.png";
    WritePng(picture, 40, 40);
    auto parent = std::make_shared<UIView>(CGRect(0, 0, 320, 480));
    std::vector<std::shared_ptr<UIControl>> senders;
    hr::MenuItem withImage{picture.string(), "Schedule",
                           [&](const auto& sender) { senders.push_back(sender); }, UIColor::Black()};
    hr::MenuItem titleOnly;
    titleOnly.Title = "Bulletins";

    const auto buttons = hr::MenuGridLayout().LayoutButtons(parent, {withImage, titleOnly});
    // The image view and title label get their frames in the button's layout pass, which is forced
    // here because no window runs one.
    for (const auto& button : buttons) button->LayoutIfNeeded();

    ASSERT_NE(buttons[0]->ImageForState(UIControlState::Normal), nullptr);
    EXPECT_EQ(buttons[0]->ImageForState(UIControlState::Normal)->FileName(), "Schedule.png");
    EXPECT_EQ(buttons[0]->TitleColor(UIControlState::Normal), UIColor::Black());
    // The image part is about 56 of the button's 80 points.
    EXPECT_EQ(buttons[0]->ImageView()->Frame(), CGRect(0, 0, 80, 80 * static_cast<CGFloat>(0.7f)));
    // Without an image only the title shows, in the lower 30 %.
    EXPECT_EQ(buttons[1]->ImageForState(UIControlState::Normal), nullptr);
    EXPECT_EQ(buttons[1]->TitleLabel()->Text(), "Bulletins");
    EXPECT_EQ(buttons[1]->TitleLabel()->Frame().Y(), 80 * static_cast<CGFloat>(0.7f));

    // The event is sent straight to the button, so neither a window nor hit testing is involved.
    buttons[0]->SendActionsForControlEvents(UIControlEvent::TouchUpInside);
    buttons[1]->SendActionsForControlEvents(UIControlEvent::TouchUpInside);  // no action: nothing
    ASSERT_EQ(senders.size(), 1u);
    // The action receives the tapped button itself, which lets one handler tell several buttons
    // apart.
    EXPECT_EQ(senders.front(), buttons[0]);
}

TEST(MenuGridLayoutTest, CountImagesComeFromTheBundleByCountWithOneForTenAndMore) {
    testsupport::TempFolder folder;
    // This test builds its own environment because it must put pictures into the bundle folder.
    Environment env({folder.Path() / "data", folder.Path() / "bundle", true});
    WritePng(folder.Path() / "bundle" / "3.png", 10, 10);
    WritePng(folder.Path() / "bundle" / hr::CountOverflowImage, 12, 12);

    // Counts layout passes, to show that setting the picture also lays the badge out.
    struct LaidOut : UIView {
        int layouts = 0;
        void LayoutSubviews() override { ++layouts; }
    };
    const hr::MenuGridLayout layout;
    // Below ten the count itself names the file, 3 giving "3.png"; ten is the first count to use
    // the shared overflow picture. Zero and negative counts show none.
    const struct {
        int count;
        const char* file;  // null: no image
    } cases[] = {{3, "3.png"},
                 {10, hr::CountOverflowImage},
                 {42, hr::CountOverflowImage},
                 {0, nullptr},
                 {-1, nullptr}};
    for (const auto& c : cases) {
        // A fresh badge for each case keeps pictures and layout counts from carrying over.
        auto badge = std::make_shared<LaidOut>();
        auto image = std::make_shared<UIImageView>();
        badge->AddSubview(image);
        // Only the badge is passed, so the image view has to be found among its subviews.
        layout.SetCountImage(badge, c.count);
        EXPECT_EQ(badge->layouts, 1) << c.count;
        if (c.file == nullptr) {
            EXPECT_EQ(image->Image(), nullptr) << c.count;
        } else {
            ASSERT_NE(image->Image(), nullptr) << c.count;
            EXPECT_EQ(image->Image()->FileName(), c.file);
        }
    }
}
