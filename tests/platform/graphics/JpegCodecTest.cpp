#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/JpegCodec.h"
#include "platform/graphics/JpegScanData.h"
#include "platform/graphics/PngCodec.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/TestEnvironment.h"

namespace {

using platform::CGImage;
using platform::ImageOrientation;
using testsupport::NearColour;

using testsupport::PictureBlue;
using testsupport::PictureGreen;
using testsupport::PictureRed;
using testsupport::PictureYellow;

// The colours at the centres of an image's four quadrants: top left, top right, bottom left,
// bottom right.
void ExpectQuadrants(const CGImage& image, const std::string& what) {
    const int w = image.Width(), h = image.Height();
    EXPECT_TRUE(NearColour(image.PixelAt(w / 4, h / 4), PictureRed)) << what;
    EXPECT_TRUE(NearColour(image.PixelAt(3 * w / 4, h / 4), PictureGreen)) << what;
    EXPECT_TRUE(NearColour(image.PixelAt(w / 4, 3 * h / 4), PictureBlue)) << what;
    EXPECT_TRUE(NearColour(image.PixelAt(3 * w / 4, 3 * h / 4), PictureYellow)) << what;
}

TEST(JpegCodecTest, DecodesSizeAndColours) {
    const auto bytes =
        testsupport::EncodeJpeg(testsupport::TwoColourPicture(40, 20, PictureRed, PictureBlue));
    const auto image = platform::JpegCodec::Decode(bytes);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), 40);
    EXPECT_EQ(image->Height(), 20);
    EXPECT_TRUE(NearColour(image->PixelAt(5, 10), PictureRed));
    EXPECT_TRUE(NearColour(image->PixelAt(35, 10), PictureBlue));
    EXPECT_EQ(image->PixelAt(0, 0).A, 255);
}

// The SOF0 segment's width field of a baseline JPEG, patched to a refused size.
std::vector<std::uint8_t> WithWidth(std::vector<std::uint8_t> jpeg, int width) {
    for (std::size_t i = 0; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width & 0xFF);
            break;
        }
    return jpeg;
}

TEST(JpegCodecTest, OtherBytesGiveNoImage) {
    const auto good = testsupport::EncodeJpeg(testsupport::TwoColourPicture(16, 16, PictureRed, PictureBlue));
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 3));
    std::vector<std::uint8_t> header{0xFF, 0xD8, 0xFF};
    std::vector<std::uint8_t> garbage(good.size());
    std::generate(garbage.begin(), garbage.end(),
                  [n = 7u]() mutable { return static_cast<std::uint8_t>(n = n * 31 + 11); });
    garbage[0] = 0xFF;
    garbage[1] = 0xD8;
    garbage[2] = 0xFF;
    const std::string text = "not a picture";
    const std::vector<std::vector<std::uint8_t>> cases = {
        {},
        header,
        truncated,
        garbage,
        WithWidth(good, platform::PictureLimits::MaxDimension + 1),
        {text.begin(), text.end()},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(platform::JpegCodec::Decode(cases[i]), nullptr) << "case " << i;
        EXPECT_EQ(platform::ImageDecoder::Decode(cases[i]), nullptr) << "case " << i;
    }
}

// Files of a few hundred bytes whose frame header claims a picture of up to the side limit.
// Reading stops where their data ends. A progressive one is held to the memory bound before
// its data is read: an arithmetic-coded scan may end early by right (the rest reads as zero),
// so only the bound stops a file of such a scan alone.
TEST(JpegCodecTest, AFileThatClaimsMoreThanItsBytesHoldIsRefusedAtOnce) {
    using testsupport::JpegCoding;
    const auto small =
        testsupport::FourColourPicture(32, 32, PictureRed, PictureGreen, PictureBlue, PictureYellow);
    struct Case {
        const char* name;
        JpegCoding coding;
        int side;
    };
    for (const Case& c : {
             Case{"baseline", {}, 8192},
             Case{"progressive", {.progressive = true}, 16384},
             Case{"progressive 4:4:4", {.progressive = true, .fullColour = true}, 16384},
             Case{"progressive CMYK", {.progressive = true, .cmyk = true}, 16384},
             Case{"progressive arithmetic",
                  {.progressive = true, .arithmetic = true, .fullColour = true},
                  16384},
             Case{"arithmetic first scan",
                  {.progressive = true, .arithmetic = true, .fullColour = true, .firstScanOnly = true},
                  16384},
         }) {
        const auto bytes =
            testsupport::WithClaimedSize(testsupport::EncodeJpeg(small, c.coding), c.side, c.side);
        EXPECT_LT(bytes.size(), 2000u) << c.name;
        EXPECT_EQ(platform::ImageDecoder::Decode(bytes), nullptr) << c.name;
        EXPECT_EQ(platform::ImageDecoder::Decode(bytes, 96), nullptr) << c.name;
        // Told the truth, the same coding reads.
        const auto honest = platform::ImageDecoder::Decode(testsupport::EncodeJpeg(small, c.coding));
        ASSERT_NE(honest, nullptr) << c.name;
        EXPECT_EQ(honest->Width(), 32) << c.name;
        ExpectQuadrants(*honest, c.name);
    }
}

// A picture whose data ends or is corrupt is refused, as a cut PNG is; warnings about the
// file's form, with the picture's data whole, are not.
TEST(JpegCodecTest, APictureWhoseDataEndsEarlyIsRefused) {
    using testsupport::JpegCoding;
    const auto picture =
        testsupport::FourColourPicture(512, 512, PictureRed, PictureGreen, PictureBlue, PictureYellow);
    for (const auto& [coding, name] :
         {std::pair{JpegCoding{}, "baseline"}, std::pair{JpegCoding{.progressive = true}, "progressive"}}) {
        const auto whole = testsupport::EncodeJpeg(picture, coding);
        ASSERT_NE(platform::JpegCodec::Decode(whole), nullptr) << name;
        for (int percent : {25, 50, 75, 90, 99}) {
            const std::vector<std::uint8_t> cut(
                whole.begin(), whole.begin() + static_cast<long>(whole.size() * percent / 100));
            EXPECT_EQ(platform::JpegCodec::Decode(cut), nullptr) << name << " cut to " << percent << " %";
            EXPECT_EQ(platform::ImageDecoder::Decode(cut, 96), nullptr)
                << name << " cut to " << percent << " %";
        }
    }
    const auto whole = testsupport::EncodeJpeg(picture);
    // Bytes of the entropy-coded data changed: corrupt.
    auto corrupt = whole;
    for (std::size_t i = corrupt.size() / 2; i < corrupt.size() / 2 + 64; ++i) corrupt[i] = 0xFF;
    EXPECT_EQ(platform::JpegCodec::Decode(corrupt), nullptr);

    // Stray bytes before the end marker, as some cameras write.
    auto padded = whole;
    padded.insert(padded.end() - 2, {0x00, 0x00, 0x00});
    // A JFIF revision this library does not know.
    auto revision = whole;
    ASSERT_EQ(revision[2], 0xFF);
    ASSERT_EQ(revision[3], 0xE0);  // APP0: JFIF, then its major version at 11
    revision[11] = 2;
    for (const auto& [bytes, name] : {std::pair{padded, "stray bytes"}, std::pair{revision, "JFIF 2"}}) {
        const auto image = platform::JpegCodec::Decode(bytes);
        ASSERT_NE(image, nullptr) << name;
        ExpectQuadrants(*image, name);
    }
}

// A file whose bytes end after its picture's data, without the end marker (a camera or a
// transfer that dropped the last two bytes), holds the whole picture.
TEST(JpegCodecTest, AFileWithoutItsEndMarkerReads) {
    using testsupport::JpegCoding;
    const auto picture =
        testsupport::FourColourPicture(512, 384, PictureRed, PictureGreen, PictureBlue, PictureYellow);
    for (const auto& [coding, name] :
         {std::pair{JpegCoding{}, "baseline"}, std::pair{JpegCoding{.progressive = true}, "progressive"},
          std::pair{JpegCoding{.fullColour = true, .restartInterval = 8}, "baseline with restarts"}}) {
        const auto whole = testsupport::EncodeJpeg(picture, coding);
        ASSERT_EQ(whole[whole.size() - 2], 0xFF);
        ASSERT_EQ(whole.back(), 0xD9);
        const std::vector<std::uint8_t> noEnd(whole.begin(), whole.end() - 2);
        for (int drawnSide : {0, 96}) {
            const auto image = platform::ImageDecoder::Decode(noEnd, drawnSide);
            ASSERT_NE(image, nullptr) << name << " " << drawnSide;
            EXPECT_EQ(image->Width(), drawnSide == 0 ? 512 : 128) << name;
            ExpectQuadrants(*image, name);
        }
    }
}

// Each warning that data was lost or is corrupt ends the read: every case here raises that
// one and no other that does. Their honest files read.
TEST(JpegCodecTest, EachWarningOfLostOrCorruptDataEndsTheRead) {
    using testsupport::JpegCoding;
    const auto picture =
        testsupport::FourColourPicture(512, 512, PictureRed, PictureGreen, PictureBlue, PictureYellow);
    const auto small =
        testsupport::FourColourPicture(64, 64, PictureRed, PictureGreen, PictureBlue, PictureYellow);
    const auto baseline = testsupport::EncodeJpeg(picture);
    const auto arithmetic = testsupport::EncodeJpeg(picture, JpegCoding{.arithmetic = true});
    const auto arithmeticRestarts =
        testsupport::EncodeJpeg(picture, JpegCoding{.arithmetic = true, .restartInterval = 16});
    const auto progressive = testsupport::EncodeJpeg(picture, JpegCoding{.progressive = true});
    const auto smallArithmetic = testsupport::EncodeJpeg(small, JpegCoding{.arithmetic = true});
    for (const auto& honest : {baseline, arithmetic, arithmeticRestarts, progressive, smallArithmetic})
        ASSERT_NE(platform::JpegCodec::Decode(honest), nullptr);
    const std::vector<std::pair<std::vector<std::uint8_t>, const char*>> cases = {
        // JWRN_HIT_MARKER: the scan's data ends (at the end marker) before the picture does.
        {testsupport::WithScanDataCut(baseline, 0.5), "data cut short"},
        // JWRN_HUFF_BAD_CODE: one bits where codes were, with bits enough after them.
        {testsupport::WithScanEndTurnedToOnes(baseline), "codes no table holds"},
        // JWRN_ARITH_BAD_CODE: a pattern that decodes to a magnitude no sample has.
        {testsupport::WithScanDataScrambled(smallArithmetic, 259), "arithmetic data scrambled"},
        // JWRN_MUST_RESYNC: a restart interval lost; arithmetic-coded data reads on as zeros
        // and says nothing else.
        {testsupport::WithoutRestartInterval(arithmeticRestarts, 3), "restart interval lost"},
        // JWRN_JPEG_EOF of arithmetic-coded data, which tells no missing bits.
        {std::vector<std::uint8_t>(arithmetic.begin(),
                                   arithmetic.begin() + static_cast<long>(arithmetic.size() / 2)),
         "arithmetic data cut short"},
        // JWRN_JPEG_EOF between two scans, the progression not at its end.
        {testsupport::CutBeforeScan(progressive, 9), "progressive scans missing"},
        // JWRN_BOGUS_PROGRESSION: a scan that refines what was already refined.
        {testsupport::WithScanRepeated(progressive, -1, 1), "scan repeated"},
    };
    for (const auto& [bytes, name] : cases) {
        EXPECT_EQ(platform::JpegCodec::Decode(bytes), nullptr) << name;
        EXPECT_EQ(platform::ImageDecoder::Decode(bytes, 96), nullptr) << name;
    }
}

// A scan costs a pass over the whole picture, however few its bytes: a file of more scans
// than the limit is refused, as is a file that repeats one of its scans (the scan bomb).
TEST(JpegCodecTest, ScansPastTheLimitEndTheRead) {
    using testsupport::JpegCoding;
    const auto picture =
        testsupport::FourColourPicture(256, 256, PictureRed, PictureGreen, PictureBlue, PictureYellow);
    // Four scans each coding its coefficients whole: a repeat of one codes them again, which
    // libjpeg takes without a warning.
    const auto bySpectrum =
        testsupport::EncodeJpeg(picture, JpegCoding{.progressive = true, .spectralOnly = true});
    const int scans = 4;
    const auto atTheLimit =
        testsupport::WithScanRepeated(bySpectrum, 1, platform::JpegCodec::MaxScans - scans);
    const auto image = platform::JpegCodec::Decode(atTheLimit);
    ASSERT_NE(image, nullptr);
    ExpectQuadrants(*image, "at the limit");
    const auto past = testsupport::WithScanRepeated(bySpectrum, 1, platform::JpegCodec::MaxScans - scans + 1);
    EXPECT_EQ(platform::JpegCodec::Decode(past), nullptr);
    // A flat progressive picture with its last scan, a few bytes, a thousand times over.
    const auto flat = testsupport::EncodeFlatJpeg(1024, 1024, PictureGreen, JpegCoding{.progressive = true});
    const auto bomb = testsupport::WithScanRepeated(flat, -1, 1000);
    EXPECT_LT(bomb.size(), flat.size() + 100'000);
    EXPECT_EQ(platform::JpegCodec::Decode(bomb), nullptr);
    EXPECT_EQ(platform::ImageDecoder::Decode(bomb, 96), nullptr);
}

// A file read in several scans is read only when every component was in a scan, whether its
// bytes run out or its end marker comes: else the components never coded would come out grey,
// each at the cost of its whole buffer for no byte.
TEST(JpegCodecTest, AMultiScanFileWithAComponentNeverScannedIsRefused) {
    const std::vector<std::pair<std::vector<std::uint8_t>, const char*>> cases = {
        {testsupport::JpegOfOneComponentScan({}), "progressive, one component's DC"},
        {testsupport::JpegOfOneComponentScan({.endMarker = false}), "the same without its end marker"},
        {testsupport::JpegOfOneComponentScan({.progressive = false}), "sequential, one component of four"},
        {testsupport::JpegOfOneComponentScan({.components = 3, .progressive = false, .endMarker = false}),
         "sequential, one component of three, no end marker"},
    };
    for (const auto& [bytes, name] : cases) {
        EXPECT_EQ(platform::JpegCodec::Decode(bytes), nullptr) << name;
        EXPECT_EQ(platform::ImageDecoder::Decode(bytes, 96), nullptr) << name;
    }
    // With a scan for every component the same files read (grey): a sequential one whole, a
    // progressive one of its means alone when its end marker says it ends there, not when its
    // bytes run out.
    for (bool endMarker : {true, false}) {
        const auto whole = platform::JpegCodec::Decode(testsupport::JpegOfOneComponentScan(
            {.components = 3, .progressive = false, .endMarker = endMarker, .everyComponent = true}));
        ASSERT_NE(whole, nullptr) << endMarker;
        EXPECT_EQ(whole->Width(), 1024);
    }
    EXPECT_NE(platform::JpegCodec::Decode(testsupport::JpegOfOneComponentScan({.everyComponent = true})),
              nullptr);
    EXPECT_EQ(platform::JpegCodec::Decode(
                  testsupport::JpegOfOneComponentScan({.endMarker = false, .everyComponent = true})),
              nullptr);
}

// Comment and application segments code no block: they do not raise what a file's buffers
// may take. The file claims the largest picture in four components, codes one at a bit a
// block (128 KiB) and carries a megabyte of comments; as large a photo reads.
TEST(JpegCodecTest, BytesThatCodeNoBlockDoNotRaiseTheBufferLimit) {
    const auto padded = testsupport::JpegOfOneComponentScan({.width = platform::PictureLimits::MaxDimension,
                                                             .height = platform::PictureLimits::MaxDimension,
                                                             .firstSampling = 1,
                                                             .otherSampling = 2,
                                                             .commentBytes = 1024 * 1024});
    EXPECT_LT(padded.size(), 1200u * 1024);
    for (int drawnSide : {0, 96}) {
        testsupport::PeakMemory memory;
        EXPECT_EQ(platform::ImageDecoder::Decode(padded, drawnSide), nullptr) << drawnSide;
        EXPECT_LT(memory.GrowthBytes(), 48u * 1024 * 1024) << drawnSide;
    }
    const auto photo = testsupport::WithComments(
        testsupport::EncodeJpeg(
            testsupport::FourColourPicture(1024, 768, PictureRed, PictureGreen, PictureBlue, PictureYellow),
            testsupport::JpegCoding{.progressive = true}),
        1024 * 1024);
    const auto image = platform::ImageDecoder::Decode(photo);
    ASSERT_NE(image, nullptr);
    ExpectQuadrants(*image, "progressive photo after a megabyte of comments");
}

// The bytes that count toward a file's buffers: a scan's data as the decoder reads it.
TEST(JpegCodecTest, OnlyTheScansDataCountsTowardTheBuffers) {
    using Bytes = std::vector<std::uint8_t>;
    const Bytes start{0xFF, 0xD8};
    const Bytes comment{0xFF, 0xFE, 0x00, 0x06, 0xFF, 0xDA, 0x01, 0x02};  // a scan marker inside
    const Bytes scan{0xFF, 0xDA, 0x00, 0x08, 1, 1, 0, 0, 0, 0};           // a header of 8 bytes
    const Bytes end{0xFF, 0xD9};
    const auto join = [](std::initializer_list<Bytes> parts) {
        Bytes out;
        for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
        return out;
    };
    struct Case {
        Bytes bytes;
        std::size_t counted;
        const char* name;
    };
    const std::vector<Case> cases = {
        {join({start, comment, end}), 0, "a comment"},
        {join({start, scan, {1, 2, 3}, end}), 3, "three data bytes"},
        {join({start, scan, {1, 2, 3}}), 3, "without the end marker"},
        {join({start, scan, {1, 0xFF, 0x00, 2}, end}), 3, "a stuffed 0xFF once"},
        {join({start, scan, {1, 0xFF, 0xD3, 2}, end}), 2, "a restart marker"},
        {join({start, scan, {1, 0xFF, 0xFF, 0xFF, 0xD9, 7, 7}}), 1, "fill bytes, then after the end"},
        {join({start, scan, {1}, comment, {9, 9}, scan, {2, 2}, end}), 3, "stray bytes between segments"},
        {join({start, {5, 5, 5}, comment, scan, {0xFF, 0xFF, 0x00}, end}), 1, "bytes before a marker"},
        {join({start, scan, {1}, end, scan, {2}}), 1, "a scan after the end"},
        {join({start, {0xFF, 0xFE, 0x00, 0x01}, scan, {1}}), 0, "a length too short"},
        {join({start, {0xFF, 0xFE, 0xFF}}), 0, "a length cut short"},
        {join({start, {0xFF, 0xDA, 0x01, 0x00, 1, 2, 3}}), 0, "a scan header past the end"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::JpegScanDataBytes(c.bytes), c.counted) << c.name;
    // An encoder's file: every byte but its headers and tables.
    const auto honest = testsupport::JpegOfOneComponentScan({.commentBytes = 1000});
    EXPECT_EQ(platform::JpegScanDataBytes(honest), 1024u * 1024 / 64 / 8);
}

// A progressive picture within the side and area limits reads whatever its coefficients take:
// its bytes can hold them. (48 million pixels with whole colour: 288 MB of coefficients.)
TEST(JpegCodecTest, ALargeProgressivePictureWithinTheLimitsReads) {
    const auto bytes = testsupport::EncodeFlatJpeg(
        8000, 6000, PictureBlue, testsupport::JpegCoding{.progressive = true, .fullColour = true});
    const auto image = platform::ImageDecoder::Decode(bytes, 96);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), 1000);
    EXPECT_TRUE(NearColour(image->PixelAt(500, 375), PictureBlue, 8));
}

TEST(JpegCodecTest, CmykAndYcckPicturesReadAsTheirColours) {
    using testsupport::InkForm;
    const auto picture =
        testsupport::FourColourPicture(64, 32, PictureRed, PictureGreen, PictureBlue, PictureYellow);
    for (const auto& [form, name] :
         {std::pair{InkForm::AdobeCmyk, "Adobe CMYK"}, std::pair{InkForm::AdobeYcck, "Adobe YCCK"},
          std::pair{InkForm::PlainCmyk, "plain CMYK"}}) {
        const auto image = platform::ImageDecoder::Decode(testsupport::EncodeCmykJpeg(picture, form));
        ASSERT_NE(image, nullptr) << name;
        EXPECT_EQ(image->Width(), 64) << name;
        EXPECT_EQ(image->Height(), 32) << name;
        ExpectQuadrants(*image, name);
        EXPECT_EQ(image->PixelAt(0, 0).A, 255) << name;
    }
}

TEST(JpegCodecTest, ADrawnSideReadsTheSmallestScaleThatStillReachesIt) {
    const auto bytes = testsupport::EncodeJpeg(
        testsupport::FourColourPicture(1600, 1200, PictureRed, PictureGreen, PictureBlue, PictureYellow),
        ImageOrientation::LeftMirrored);
    struct Case {
        int drawnSide, width, height;
    };
    for (const Case& c :
         {Case{0, 1600, 1200}, Case{100, 200, 150}, Case{150, 200, 150}, Case{151, 400, 300},
          Case{500, 800, 600}, Case{601, 1600, 1200}, Case{1200, 1600, 1200}, Case{5000, 1600, 1200}}) {
        const auto picture = platform::ImageDecoder::DecodePicture(bytes, c.drawnSide);
        ASSERT_NE(picture.Bitmap, nullptr) << c.drawnSide;
        EXPECT_EQ(picture.Bitmap->Width(), c.width) << c.drawnSide;
        EXPECT_EQ(picture.Bitmap->Height(), c.height) << c.drawnSide;
        EXPECT_EQ(picture.Orientation, ImageOrientation::LeftMirrored) << c.drawnSide;
        ExpectQuadrants(*picture.Bitmap, std::to_string(c.drawnSide));
    }
    // PNG cannot be read scaled: whole.
    const auto png =
        platform::ImageDecoder::Decode(platform::PngCodec::Encode(testsupport::FourColourPicture(
                                           400, 300, PictureRed, PictureGreen, PictureBlue, PictureYellow)),
                                       100);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->Width(), 400);
}

TEST(JpegCodecTest, APictureOverTheAreaLimitIsReadAtTheLargestScaleUnderIt) {
    // 8200 x 8200: each side within the limit, 67.2 million pixels in all.
    const auto bytes = testsupport::EncodeGreyJpeg(8200, 8200, 90);
    const auto image = platform::JpegCodec::Decode(bytes);
    ASSERT_NE(image, nullptr);
    EXPECT_LE(static_cast<std::uint64_t>(image->Width()) * image->Height(),
              platform::PictureLimits::MaxPixels);
    EXPECT_EQ(image->Width(), 4100);  // a half
    EXPECT_EQ(image->Height(), 4100);
    EXPECT_TRUE(NearColour(image->PixelAt(3000, 1000), CGImage::Pixel{90, 90, 90, 255}, 3));
    const auto small = platform::JpegCodec::Decode(bytes, 100);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->Width(), 1025);
}

TEST(ImageDecoderTest, ReadsPngAndJpegByTheirBytes) {
    const auto picture = testsupport::TwoColourPicture(8, 4, PictureRed, PictureBlue);
    const auto png = platform::ImageDecoder::Decode(platform::PngCodec::Encode(picture));
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->PixelAt(0, 0), PictureRed);
    const auto jpeg = platform::ImageDecoder::Decode(testsupport::EncodeJpeg(picture));
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(jpeg->Width(), 8);
}

TEST(ImageDecoderTest, OrientationComesFromTheJpegExifTag) {
    const auto picture = testsupport::TwoColourPicture(8, 4, PictureRed, PictureBlue);
    for (int value = 1; value <= 8; ++value) {
        const auto orientation = static_cast<ImageOrientation>(value);
        const auto decoded =
            platform::ImageDecoder::DecodePicture(testsupport::EncodeJpeg(picture, orientation));
        ASSERT_NE(decoded.Bitmap, nullptr);
        EXPECT_EQ(decoded.Orientation, orientation);
    }
    EXPECT_EQ(platform::ImageDecoder::DecodePicture(testsupport::EncodeJpeg(picture)).Orientation,
              ImageOrientation::Up);
    EXPECT_EQ(platform::ImageDecoder::DecodePicture(platform::PngCodec::Encode(picture)).Orientation,
              ImageOrientation::Up);
}

// A picture refused only for its size is told from bytes that hold none, a broken one or one
// that claims more than its data holds.
TEST(ImageDecoderTest, APictureRefusedForItsSizeIsCalledTooLarge) {
    using testsupport::JpegCoding;
    const auto small =
        testsupport::FourColourPicture(32, 32, PictureRed, PictureGreen, PictureBlue, PictureYellow);
    const auto good = testsupport::EncodeJpeg(small);
    const std::vector<std::pair<std::vector<std::uint8_t>, const char*>> tooLarge = {
        {WithWidth(good, platform::PictureLimits::MaxDimension + 1), "JPEG wider than the side limit"},
        {testsupport::EncodeBlackPng(platform::PictureLimits::MaxDimension + 1, 1),
         "PNG wider than the side limit"},
        {testsupport::EncodeBlackPng(8193, 8193), "PNG over the area limit"},
        {testsupport::WithClaimedSize(
             testsupport::EncodeJpeg(small,
                                     JpegCoding{.progressive = true, .arithmetic = true, .fullColour = true}),
             16384, 16384),
         "arithmetic-coded progressive JPEG over its buffer limit"},
    };
    for (const auto& [bytes, name] : tooLarge) {
        const auto picture = platform::ImageDecoder::DecodePicture(bytes);
        EXPECT_EQ(picture.Bitmap, nullptr) << name;
        EXPECT_TRUE(picture.TooLarge) << name;
    }
    const std::vector<std::pair<std::vector<std::uint8_t>, const char*>> noPicture = {
        {{}, "no bytes"},
        {std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
         "cut JPEG"},
        {testsupport::WithClaimedSize(testsupport::EncodeJpeg(small, JpegCoding{.progressive = true}), 16384,
                                      16384),
         "progressive JPEG claiming more than its bytes hold"},
        {testsupport::PngWithImageData(8192, 8192, 1, 0, false, testsupport::JunkImageData(8200)),
         "PNG of junk"},
    };
    for (const auto& [bytes, name] : noPicture) {
        const auto picture = platform::ImageDecoder::DecodePicture(bytes);
        EXPECT_EQ(picture.Bitmap, nullptr) << name;
        EXPECT_FALSE(picture.TooLarge) << name;
    }
    // A file over the byte limit is not read at all.
    testsupport::TempFolder folder;
    const auto path = folder.Path() / "huge.png";
    {
        std::ofstream file(path, std::ios::binary);
        const auto png = testsupport::EncodeBlackPng(8, 8);
        file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    std::filesystem::resize_file(path, platform::PictureLimits::MaxFileBytes + 1);
    EXPECT_TRUE(platform::ImageDecoder::DecodePictureFile(path).TooLarge);
    std::filesystem::resize_file(path, platform::PictureLimits::MaxFileBytes);
    EXPECT_FALSE(platform::ImageDecoder::DecodePictureFile(path).TooLarge);
}

TEST(ImageDecoderTest, DecodesFilesAndRefusesMissingOnes) {
    testsupport::TempFolder folder;
    const auto path = folder.Path() / "shot.jpg";
    const auto bytes = testsupport::EncodeJpeg(testsupport::TwoColourPicture(8, 4, PictureRed, PictureBlue),
                                               ImageOrientation::Left);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    const auto decoded = platform::ImageDecoder::DecodePictureFile(path);
    ASSERT_NE(decoded.Bitmap, nullptr);
    EXPECT_EQ(decoded.Orientation, ImageOrientation::Left);
    EXPECT_EQ(platform::ImageDecoder::DecodeFile(folder.Path() / "missing.jpg"), nullptr);
    EXPECT_EQ(platform::ImageDecoder::DecodeFile(folder.Path()), nullptr);
}

}  // namespace
