#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <fstream>

#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/PngCodec.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/TestEnvironment.h"

using platform::CGImage;
using platform::PictureLimits;
using platform::PngCodec;

namespace {

CGImage Checkerboard(int width, int height) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool dark = (x + y) % 2 == 0;
            rgba.insert(rgba.end(),
                        {static_cast<std::uint8_t>(dark ? 10 : 250), static_cast<std::uint8_t>(x),
                         static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(dark ? 255 : 128)});
        }
    return CGImage(width, height, std::move(rgba));
}

// A PNG in another colour type than RGBA, written with libpng directly.
std::vector<std::uint8_t> GreyPng(int width, int height, std::uint8_t level) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_GRAY;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height), level);
    png_alloc_size_t size = 0;
    png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr);
    std::vector<std::uint8_t> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
    out.resize(size);
    return out;
}

}  // namespace

TEST(PngCodecTest, EncodedImageDecodesToTheSamePixels) {
    const auto original = Checkerboard(7, 3);
    const auto bytes = PngCodec::Encode(original);
    ASSERT_TRUE(PngCodec::HasSignature(bytes));
    const auto decoded = PngCodec::Decode(bytes);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->Width(), 7);
    EXPECT_EQ(decoded->Height(), 3);
    EXPECT_EQ(decoded->Rgba(), original.Rgba());
    EXPECT_EQ(decoded->PixelAt(1, 0), (CGImage::Pixel{250, 1, 0, 128}));
}

TEST(PngCodecTest, OtherColourTypesReadAsOpaqueRgba) {
    const auto decoded = PngCodec::Decode(GreyPng(2, 2, 200));
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->PixelAt(1, 1), (CGImage::Pixel{200, 200, 200, 255}));
}

TEST(PngCodecTest, UnreadableInputGivesNoImage) {
    const auto good = PngCodec::Encode(Checkerboard(4, 4));
    const std::vector<std::vector<std::uint8_t>> cases = {
        {},
        {'G', 'I', 'F', '8', '9', 'a'},
        std::vector<std::uint8_t>(good.begin(), good.begin() + 8),   // signature only
        std::vector<std::uint8_t>(good.begin(), good.begin() + 40),  // cut in the middle
    };
    for (const auto& bytes : cases) EXPECT_EQ(PngCodec::Decode(bytes), nullptr) << bytes.size() << " bytes";
}

TEST(PngCodecTest, RefusesImagesBeyondTheSizeLimit) {
    EXPECT_NE(PngCodec::Decode(GreyPng(PictureLimits::MaxDimension, 1, 0)), nullptr);
    EXPECT_EQ(PngCodec::Decode(GreyPng(PictureLimits::MaxDimension + 1, 1, 0)), nullptr);
}

TEST(PngCodecTest, APictureOverTheAreaLimitIsRefusedThoughEachSideIsWithin) {
    // 8193 x 8193 black pixels: a few kilobytes of PNG, a quarter of a gigabyte decoded.
    const auto large = testsupport::EncodeBlackPng(8193, 8193);
    EXPECT_LT(large.size(), 200'000u);
    EXPECT_EQ(PngCodec::Decode(large), nullptr);
    EXPECT_EQ(platform::ImageDecoder::Decode(large, 100), nullptr);
    const auto thin = PngCodec::Decode(testsupport::EncodeBlackPng(PictureLimits::MaxDimension, 3));
    ASSERT_NE(thin, nullptr);
    EXPECT_EQ(thin->PixelAt(100, 2), (CGImage::Pixel{0, 0, 0, 255}));
}

TEST(PngCodecTest, AnInterlacedPictureReadsWhole) {
    const auto original = Checkerboard(37, 21);
    const auto decoded = PngCodec::Decode(testsupport::EncodeInterlacedPng(original));
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->Width(), 37);
    EXPECT_EQ(decoded->Rgba(), original.Rgba());
}

// A file whose data is not what its header claims costs what its data holds, not what it
// claims: 8192 x 8192 pixels, 256 MiB decoded, in a few kilobytes. Junk data fails at its
// first rows; data too short to inflate to the rows is refused before room is taken for
// them; an interlaced picture's first pass, which reaches its last row with a sixty-fourth
// of the data, takes no room before the rest of the data has shown up.
TEST(PngCodecTest, AFileWhoseDataIsNotWhatItsHeaderClaimsCostsLittle) {
    constexpr int Side = 8192;
    constexpr std::size_t Claimed = std::size_t{Side} * Side * 4;
    const auto black = testsupport::ImageDataOf(testsupport::EncodeBlackPng(Side, Side));
    const auto interlaced = testsupport::ImageDataOf(testsupport::EncodeBlackPng(Side, Side, true));
    // Passes 1 to 3 of the interlaced picture whole, then junk.
    auto passesThenJunk = std::vector<std::uint8_t>(
        interlaced.begin(), interlaced.begin() + static_cast<long>(interlaced.size() / 8));
    const auto junk = testsupport::JunkImageData(8200);
    passesThenJunk.insert(passesThenJunk.end(), junk.begin() + 2, junk.end());
    const std::vector<std::pair<std::vector<std::uint8_t>, const char*>> cases = {
        {testsupport::PngWithImageData(Side, Side, 1, PNG_COLOR_TYPE_GRAY, false, junk), "junk data"},
        {testsupport::PngWithImageData(
             Side, Side, 1, PNG_COLOR_TYPE_GRAY, false,
             std::vector<std::uint8_t>(black.begin(),
                                       black.begin() + static_cast<long>(black.size() * 9 / 10))),
         "data cut short"},
        {testsupport::PngWithImageData(Side, Side, 1, PNG_COLOR_TYPE_GRAY, true, passesThenJunk),
         "interlaced, junk after three passes"},
    };
    // What room reserved and never written costs in this build: nothing, but under a sanitizer
    // that keeps its own account of the heap.
    std::size_t reserving = 0;
    {
        testsupport::PeakMemory memory;
        std::vector<std::uint8_t>().reserve(Claimed);
        reserving = memory.GrowthBytes();
    }
    for (const auto& [bytes, name] : cases) {
        EXPECT_LT(bytes.size(), 20'000u) << name;
        testsupport::PeakMemory memory;
        EXPECT_EQ(PngCodec::Decode(bytes), nullptr) << name;
        EXPECT_LT(memory.GrowthBytes(), reserving + Claimed / 8) << name << ", reserving costs " << reserving;
    }
}

// Text chunks are not kept: libpng would hold each inflated, up to 8 MB, a thousand of them.
TEST(PngCodecTest, TextChunksTakeNoMemory) {
    const auto picture = Checkerboard(8, 8);
    const auto png =
        testsupport::WithChunkRepeated(testsupport::EncodePngWithText(picture, 7'900'000), "zTXt", 39);
    EXPECT_LT(png.size(), 1'000'000u);
    testsupport::PeakMemory memory;
    const auto decoded = PngCodec::Decode(png);
    EXPECT_LT(memory.GrowthBytes(), 32u * 1024 * 1024);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->Rgba(), picture.Rgba());
}

TEST(PngCodecTest, SixteenBitFilesWithoutColourSpaceReadAsSrgb) {
    constexpr CGImage::Pixel Red{220, 20, 20, 255}, Grey{128, 128, 128, 255}, Blue{20, 20, 220, 255},
        Dark{30, 60, 90, 255};
    const auto picture = testsupport::FourColourPicture(8, 8, Red, Grey, Blue, Dark);
    for (bool alpha : {false, true}) {
        const auto decoded = PngCodec::Decode(testsupport::EncodePng16(picture, alpha));
        ASSERT_NE(decoded, nullptr) << alpha;
        EXPECT_EQ(decoded->PixelAt(1, 1), Red) << alpha;
        EXPECT_EQ(decoded->PixelAt(6, 1), Grey) << alpha;
        EXPECT_EQ(decoded->PixelAt(1, 6), Blue) << alpha;
        EXPECT_EQ(decoded->PixelAt(6, 6), Dark) << alpha;
    }
}

TEST(PngCodecTest, DecodesFilesAndMissingFilesGiveNoImage) {
    testsupport::TempFolder folder;
    const auto path = folder.Path() / "picture.png";
    const auto bytes = PngCodec::Encode(Checkerboard(3, 5));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const auto decoded = PngCodec::DecodeFile(path);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->Height(), 5);
    EXPECT_EQ(PngCodec::DecodeFile(folder.Path() / "missing.png"), nullptr);
}

TEST(PngCodecTest, BitmapRejectsMismatchedBuffersAndOutOfRangePixels) {
    EXPECT_THROW(CGImage(2, 2, std::vector<std::uint8_t>(15)), std::invalid_argument);
    const auto image = Checkerboard(2, 2);
    EXPECT_THROW(image.PixelAt(2, 0), std::out_of_range);
    EXPECT_THROW(image.PixelAt(0, -1), std::out_of_range);
    EXPECT_THROW(PngCodec::Encode(CGImage(0, 0, {})), std::runtime_error);
}
