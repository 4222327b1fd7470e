/*
 * Tests loading images by name from a bundle folder, from a full path and from bytes, and then how
 * a button lays an image out beside its title. The fixture writes real and broken files into
 * temporary folders and builds an Environment that points at them. The tests call UIImage without
 * passing that environment, and they expect a file that cannot be found or decoded to give a null
 * image, not an exception.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Environment.h"
#include "platform/graphics/PngCodec.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "tests/support/TestEnvironment.h"

using namespace platform;

namespace {

// Fills every byte with 200, at four bytes a pixel: 60 by 40 needs 9600 bytes.
std::vector<std::uint8_t> Png(int width, int height) {
    return PngCodec::Encode(
        CGImage(width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), 200)));
}

void Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A platform whose bundle holds a few images.
struct ImageTest : testing::Test {
    // Declared before env, so the environment is destroyed before the folders it uses.
    testsupport::TempFolder data, bundle;
    std::unique_ptr<Environment> env;

    void SetUp() override {
        Write(bundle.Path() / "home.png", Png(60, 40));
        Write(bundle.Path() / "tab@2x.png", Png(60, 40));
        // Three bytes that are no PNG, for a file that exists but cannot be decoded.
        Write(bundle.Path() / "broken.png", {1, 2, 3});
        Environment::Options options;
        options.dataFolder = data.Path();
        options.bundleFolder = bundle.Path();
        options.virtualClock = true;
        env = std::make_unique<Environment>(options);
    }
};

}  // namespace

TEST_F(ImageTest, LoadsBundleFilesByNameAndMissingOrUnreadableOnesGiveNoImage) {
    auto home = UIImage::FromFile("home.png");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->Size(), CGSize(60, 40));
    EXPECT_EQ(home->FileName(), "home.png");
    EXPECT_NE(UIImage::FromFile("home"), nullptr);  // ".png" is tried
    auto tab = UIImage::FromFile("tab@2x.png");
    // The "@2x" in the name sets the scale, and the size is in points: 60 by 40 pixels at scale 2
    // make 30 by 20.
    EXPECT_EQ(tab->CurrentScale(), 2);
    EXPECT_EQ(tab->Size(), CGSize(30, 20));
    EXPECT_EQ(UIImage::FromFile("missing.png"), nullptr);
    EXPECT_EQ(UIImage::FromFile("broken.png"), nullptr);
    EXPECT_EQ(UIImage::FromFile(""), nullptr);
    // An absolute path is taken as it is (a photo in the documents folder).
    Write(env->DocumentsFolder() / "photo.png", Png(96, 96));
    EXPECT_EQ(UIImage::FromFile((env->DocumentsFolder() / "photo.png").string())->Size(), CGSize(96, 96));
}

TEST_F(ImageTest, ResizableCopiesAndDataRoundTrips) {
    auto home = UIImage::FromFile("home.png");
    // Returns a new image; the original must stay unresizable.
    auto stretchy = home->CreateResizableImage({4, 4, 4, 4});
    EXPECT_TRUE(stretchy->IsResizable());
    EXPECT_FALSE(home->IsResizable());
    EXPECT_EQ(stretchy->CapInsets(), UIEdgeInsets(4, 4, 4, 4));
    EXPECT_EQ(stretchy->Size(), home->Size());

    auto again = UIImage::LoadFromData(home->AsPNG());
    ASSERT_NE(again, nullptr);
    // PNG is lossless, so the pixels must match byte for byte.
    EXPECT_EQ(again->Bitmap()->Rgba(), home->Bitmap()->Rgba());
    EXPECT_EQ(UIImage::LoadFromData(std::vector<std::uint8_t>{'n', 'o'}), nullptr);
    // A quarter turn swaps the sides, so 60 by 40 becomes 40 by 60.
    EXPECT_EQ(UIImage(home->Bitmap(), 1, UIImageOrientation::Right).Size(), CGSize(40, 60));
}

TEST_F(ImageTest, ButtonImagesPerStateAndOverriddenLayoutRectangles) {
    // An image over a title: the image in the upper 70 %, the title in the lower 30 %.
    struct TitleUnderImage : UIButton {
        CGRect ImageRectForContentRect(CGRect content) const override {
            return {0, 0, content.Width(), content.Height() * 0.7};
        }
        CGRect TitleRectForContentRect(CGRect content) const override {
            return {0, content.Height() * 0.7, content.Width(), content.Height() * 0.3};
        }
    };
    auto button = std::make_shared<TitleUnderImage>();
    button->SetFrame({20, 240, 80, 80});
    button->SetImage(UIImage::FromFile("home.png"), UIControlState::Normal);
    button->SetTitle("Schedule", UIControlState::Normal);
    button->LayoutIfNeeded();
    // The content is 80 by 80: 70 % of the height is 56 for the image, and the title starts there
    // with the remaining 24.
    EXPECT_EQ(button->ImageView()->Frame(), CGRect(0, 0, 80, 56));
    EXPECT_EQ(button->TitleLabel()->Frame(), CGRect(0, 56, 80, 24));
    // No image was set for Highlighted, so that state falls back to the Normal one.
    EXPECT_EQ(button->ImageView()->Image(), button->ImageForState(UIControlState::Highlighted));
    // A missing image file leaves the title alone.
    auto plain = std::make_shared<UIButton>(CGRect(0, 0, 100, 40));
    plain->SetImage(UIImage::FromFile("missing.png"), UIControlState::Normal);
    plain->SetTitle("Go", UIControlState::Normal);
    plain->LayoutIfNeeded();
    EXPECT_EQ(plain->ImageView()->Image(), nullptr);
    // "Go" is centred in 100 by 40: (100 - 15) / 2 = 42.5 and (40 - 18.75) / 2 = 10.625. The text
    // size fits a 15 point font, with two characters of 7.5 and a line of 15 * 1.25.
    EXPECT_EQ(plain->TitleLabel()->Frame(), CGRect(42.5, 10.625, 15, 18.75));
}
