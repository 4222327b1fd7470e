/*
 * Checks two things about turning a stored picture upright: the pixels it gives and the memory it
 * takes. The pixels are compared with what the bitmap context draws for the same orientation, and
 * the corners also with a table of expected colours. The memory limit is not a fixed number but is
 * taken from a plain copy measured in the same run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/CGBitmapContext.h"
#include "platform/graphics/UprightImage.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/PictureFiles.h"

namespace {

using platform::CGImage;
using testsupport::PictureBlue;
using testsupport::PictureGreen;
using testsupport::PictureRed;
using testsupport::PictureYellow;

// Each orientation turns the stored quadrants as the bitmap context draws them, pixel for
// pixel: every pixel of the upright picture is one of the stored picture's.
TEST(UprightImageTest, EachOrientationTurnsThePictureAsItIsDrawn) {
    // The sides differ on purpose: with a square picture, a turn that forgot to swap width and
    // height would pass.
    const auto stored = std::make_shared<const CGImage>(
        testsupport::FourColourPicture(40, 20, PictureRed, PictureGreen, PictureBlue, PictureYellow));
    for (const auto& expected :
         testsupport::EightOrientations(PictureRed, PictureGreen, PictureBlue, PictureYellow)) {
        const auto name = std::to_string(static_cast<int>(expected.orientation));
        const auto upright = platform::UprightImage(stored, expected.orientation);
        const bool turned = platform::SwapsDimensions(expected.orientation);
        ASSERT_EQ(upright->Width(), turned ? 20 : 40) << name;
        ASSERT_EQ(upright->Height(), turned ? 40 : 20) << name;
        // Rows are packed without padding at four bytes a pixel, so a turned picture 20 wide has
        // rows of 80 bytes.
        platform::CGBitmapContext drawn(upright->Width(), upright->Height(), 8,
                                        static_cast<std::size_t>(upright->Width()) * 4,
                                        platform::CGImageAlphaInfo::PremultipliedFirst);
        drawn.DrawImage({0, 0, static_cast<double>(upright->Width()), static_cast<double>(upright->Height())},
                        *stored, expected.orientation);
        const auto reference = drawn.ToImage();
        // ASSERT ends the test at the first differing pixel; EXPECT could report all 800 of them.
        for (int y = 0; y < upright->Height(); ++y)
            for (int x = 0; x < upright->Width(); ++x)
                ASSERT_EQ(upright->PixelAt(x, y), reference->PixelAt(x, y))
                    << name << " at " << x << ", " << y;
        const int w = upright->Width(), h = upright->Height();
        // The corners come from the table, not from the context, so a mistake shared by the turn
        // and the drawing still shows.
        EXPECT_EQ(upright->PixelAt(0, 0), expected.topLeft) << name;
        EXPECT_EQ(upright->PixelAt(w - 1, 0), expected.topRight) << name;
        EXPECT_EQ(upright->PixelAt(0, h - 1), expected.bottomLeft) << name;
        EXPECT_EQ(upright->PixelAt(w - 1, h - 1), expected.bottomRight) << name;
    }
    // This compares pointers: a picture already upright comes back as the same object, not as an
    // equal copy.
    EXPECT_EQ(platform::UprightImage(stored, platform::ImageOrientation::Up), stored);
}

// Turning a large picture costs one bitmap of its size, nothing more: measured against what a
// copy of its pixels costs here (a sanitizer's shadow memory included).
TEST(UprightImageTest, TurningCostsOneBitmapOfThePicturesSize) {
    const auto stored = std::make_shared<const CGImage>(
        testsupport::FourColourPicture(4000, 3000, PictureRed, PictureGreen, PictureBlue, PictureYellow));
    std::size_t copy = 0;
    {
        // The block ends the copy's life before the turn is measured, so its bytes don't count
        // there.
        testsupport::PeakMemory memory;
        const std::vector<std::uint8_t> pixels = stored->Rgba();
        copy = memory.GrowthBytes();
        EXPECT_EQ(pixels.size(), stored->Rgba().size());
    }
    testsupport::PeakMemory memory;
    const auto upright = platform::UprightImage(stored, platform::ImageOrientation::Right);
    EXPECT_EQ(upright->Width(), 3000);
    // The pixels are 4000 x 3000 x 4 = 48,000,000 bytes. A quarter over one copy leaves room for
    // small allocations, but not for a second bitmap.
    EXPECT_LT(memory.GrowthBytes(), copy * 5 / 4) << "one copy: " << copy;
}

}  // namespace
