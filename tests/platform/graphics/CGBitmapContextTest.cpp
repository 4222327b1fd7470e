#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/graphics/CGBitmapContext.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/PictureFiles.h"

namespace {

using platform::CGBitmapContext;
using platform::CGImage;
using platform::CGImageAlphaInfo;
using platform::ImageOrientation;
using testsupport::NearColour;
using testsupport::PictureBlue;
using testsupport::PictureRed;

TEST(CGBitmapContextTest, SqueezesTheWholePictureIntoTheRectangle) {
    CGBitmapContext context(96, 96, 8, 384, CGImageAlphaInfo::PremultipliedFirst);
    context.DrawImage({0, 0, 96, 96}, testsupport::TwoColourPicture(300, 100, PictureRed, PictureBlue));
    const auto image = context.ToImage();
    ASSERT_EQ(image->Width(), 96);
    ASSERT_EQ(image->Height(), 96);
    // Not cropped: both halves show, meeting in the middle, from edge to edge.
    for (int y : {0, 48, 95}) {
        EXPECT_EQ(image->PixelAt(0, y), PictureRed) << y;
        EXPECT_EQ(image->PixelAt(45, y), PictureRed) << y;
        EXPECT_EQ(image->PixelAt(50, y), PictureBlue) << y;
        EXPECT_EQ(image->PixelAt(95, y), PictureBlue) << y;
    }
}

TEST(CGBitmapContextTest, AppliesTheOrientation) {
    // Stored sideways: shows upright when turned, its left half on top.
    const auto stored = testsupport::TwoColourPicture(40, 20, PictureRed, PictureBlue);
    struct Case {
        ImageOrientation orientation;
        CGImage::Pixel topLeft, bottomLeft, topRight;
    };
    const Case cases[] = {
        {ImageOrientation::Up, PictureRed, PictureRed, PictureBlue},
        {ImageOrientation::Right, PictureRed, PictureBlue, PictureRed},
        {ImageOrientation::Left, PictureBlue, PictureRed, PictureBlue},
        {ImageOrientation::Down, PictureBlue, PictureBlue, PictureRed},
    };
    for (const auto& c : cases) {
        CGBitmapContext context(20, 20, 8, 80, CGImageAlphaInfo::PremultipliedFirst);
        context.DrawImage({0, 0, 20, 20}, stored, c.orientation);
        const auto image = context.ToImage();
        const int o = static_cast<int>(c.orientation);
        EXPECT_TRUE(NearColour(image->PixelAt(1, 1), c.topLeft, 2)) << o;
        EXPECT_TRUE(NearColour(image->PixelAt(1, 18), c.bottomLeft, 2)) << o;
        EXPECT_TRUE(NearColour(image->PixelAt(18, 1), c.topRight, 2)) << o;
    }
}

constexpr CGImage::Pixel R = PictureRed, G{20, 200, 20, 255}, B = PictureBlue, Y{230, 220, 30, 255};

// Draws a picture stored in four quadrants into a side x side square under each orientation:
// upright, the quadrants' colours from the top left, the top right, the bottom left and the
// bottom right.
void ExpectEachOrientationUpright(const CGImage& stored, int side) {
    const int near = side / 4, far = side - 1 - side / 4;
    for (const auto& c : testsupport::EightOrientations(R, G, B, Y)) {
        CGBitmapContext context(side, side, 8, static_cast<std::size_t>(side) * 4,
                                CGImageAlphaInfo::PremultipliedFirst);
        context.DrawImage({0, 0, static_cast<double>(side), static_cast<double>(side)}, stored,
                          c.orientation);
        const auto image = context.ToImage();
        const int o = static_cast<int>(c.orientation);
        EXPECT_TRUE(NearColour(image->PixelAt(near, near), c.topLeft, 2)) << o;
        EXPECT_TRUE(NearColour(image->PixelAt(far, near), c.topRight, 2)) << o;
        EXPECT_TRUE(NearColour(image->PixelAt(near, far), c.bottomLeft, 2)) << o;
        EXPECT_TRUE(NearColour(image->PixelAt(far, far), c.bottomRight, 2)) << o;
    }
}

TEST(CGBitmapContextTest, EachOfTheEightOrientationsTurnsAndMirrorsItsOwnWay) {
    ExpectEachOrientationUpright(testsupport::FourColourPicture(40, 20, R, G, B, Y), 20);
}

// A picture far larger than its rectangle is drawn from a copy of about the drawn size, never
// a copy of itself (a camera's 8192 x 8192 picture is 256 MiB): each orientation still shows
// its own way, and the mean of a block is taken with its alpha.
TEST(CGBitmapContextTest, ALargePictureIsDrawnAtItsDrawnSize) {
    const auto stored = testsupport::FourColourPicture(2048, 2048, R, G, B, Y);
    testsupport::PeakMemory memory;
    ExpectEachOrientationUpright(stored, 96);
    EXPECT_LT(memory.GrowthBytes(), stored.Rgba().size() / 4);

    // Every other column clear: half-covered red, not a darker red.
    std::vector<std::uint8_t> striped;
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 1000; ++x)
            striped.insert(striped.end(), {220, 20, 20, static_cast<std::uint8_t>(x % 2 == 0 ? 255 : 0)});
    CGBitmapContext context(50, 50, 8, 200, CGImageAlphaInfo::PremultipliedFirst);
    context.DrawImage({0, 0, 50, 50}, CGImage(1000, 1000, std::move(striped)));
    EXPECT_TRUE(NearColour(context.ToImage()->PixelAt(25, 25), CGImage::Pixel{220, 20, 20, 128}, 3));
}

TEST(CGBitmapContextTest, TransparentUntilDrawnAndRefusesOtherLayouts) {
    CGBitmapContext context(4, 4, 8, 16, CGImageAlphaInfo::PremultipliedFirst);
    EXPECT_EQ(context.ToImage()->PixelAt(2, 2), (CGImage::Pixel{0, 0, 0, 0}));
    EXPECT_EQ(context.BytesPerRow(), 16u);
    EXPECT_THROW(CGBitmapContext(4, 4, 16, 32, CGImageAlphaInfo::PremultipliedFirst), std::invalid_argument);
    EXPECT_THROW(CGBitmapContext(4, 4, 8, 12, CGImageAlphaInfo::PremultipliedFirst), std::invalid_argument);
    EXPECT_THROW(CGBitmapContext(0, 4, 8, 16, CGImageAlphaInfo::PremultipliedFirst), std::invalid_argument);
}

}  // namespace
