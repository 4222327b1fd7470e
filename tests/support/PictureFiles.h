#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/graphics/CGImage.h"
#include "platform/graphics/ImageOrientation.h"

namespace testsupport {

// The tests' four picture colours, far enough apart to tell after JPEG's losses.
inline constexpr platform::CGImage::Pixel PictureRed{220, 20, 20, 255};
inline constexpr platform::CGImage::Pixel PictureGreen{20, 200, 20, 255};
inline constexpr platform::CGImage::Pixel PictureBlue{20, 20, 220, 255};
inline constexpr platform::CGImage::Pixel PictureYellow{230, 220, 30, 255};

// A picture whose left half is one colour and right half another (opaque).
platform::CGImage TwoColourPicture(int width, int height, platform::CGImage::Pixel left,
                                   platform::CGImage::Pixel right);
// A picture of four quadrants in four colours: each of the eight orientations, applied,
// puts them in a different order, so a drawing can be told from every other.
platform::CGImage FourColourPicture(int width, int height, platform::CGImage::Pixel topLeft,
                                    platform::CGImage::Pixel topRight, platform::CGImage::Pixel bottomLeft,
                                    platform::CGImage::Pixel bottomRight);

// A FourColourPicture's quadrant colours once drawn upright under one EXIF orientation:
// top left, top right, bottom left, bottom right.
struct UprightQuadrants {
    platform::ImageOrientation orientation;
    platform::CGImage::Pixel topLeft, topRight, bottomLeft, bottomRight;
};

// The eight orientations of a picture whose stored quadrants are r, g, b and y (top left, top
// right, bottom left, bottom right): each turns and mirrors its own way.
std::vector<UprightQuadrants> EightOrientations(platform::CGImage::Pixel r, platform::CGImage::Pixel g,
                                                platform::CGImage::Pixel b, platform::CGImage::Pixel y);

// The pixels as a JPEG (alpha dropped) written with libjpeg, with an EXIF orientation tag
// written with libexif when one is given.
std::vector<std::uint8_t> EncodeJpeg(const platform::CGImage& image,
                                     std::optional<platform::ImageOrientation> orientation = std::nullopt,
                                     int quality = 92);

// How a four-ink JPEG stores its pixels: Adobe's CMYK and YCCK (with its marker, the inks
// inverted, as Photoshop writes them), or CMYK without the marker (the inks as they are).
enum class InkForm { AdobeCmyk, AdobeYcck, PlainCmyk };
std::vector<std::uint8_t> EncodeCmykJpeg(const platform::CGImage& image, InkForm form);

// How a JPEG is coded: in one scan or several (progressive), with Huffman or arithmetic
// coding, colour sampled at half the resolution (4:2:0) or whole (4:4:4), or as CMYK. A
// progressive file may hold its first scan only (each block's mean: a coarse picture), or
// split its coefficients by frequency alone (per component a scan of the means, then one of
// the rest, each whole at once). A restart interval (in MCUs) puts restart markers between
// its stretches of data.
struct JpegCoding {
    bool progressive = false;
    bool arithmetic = false;
    bool fullColour = false;
    bool cmyk = false;
    bool firstScanOnly = false;
    bool spectralOnly = false;
    unsigned restartInterval = 0;
};
std::vector<std::uint8_t> EncodeJpeg(const platform::CGImage& image, JpegCoding coding);

// The same bytes with the frame header claiming another size: a file whose data holds far
// less than it claims.
std::vector<std::uint8_t> WithClaimedSize(std::vector<std::uint8_t> jpeg, int width, int height);

// A large JPEG of one grey level, written a row at a time (the picture is never held whole).
std::vector<std::uint8_t> EncodeGreyJpeg(int width, int height, std::uint8_t level);
// A large JPEG of one colour in the given coding (not CMYK), written a row at a time.
std::vector<std::uint8_t> EncodeFlatJpeg(int width, int height, platform::CGImage::Pixel colour,
                                         JpegCoding coding);
// A large PNG of one bit a pixel, all black, written a row at a time (interlaced: in its
// seven passes).
std::vector<std::uint8_t> EncodeBlackPng(int width, int height, bool interlaced = false);
// A PNG of the pixels with one compressed text chunk (zTXt) of `textBytes` letters.
std::vector<std::uint8_t> EncodePngWithText(const platform::CGImage& image, std::size_t textBytes);
// The pixels as an interlaced (Adam7) 8-bit RGBA PNG.
std::vector<std::uint8_t> EncodeInterlacedPng(const platform::CGImage& image);
// The pixels as a 16-bit PNG (each sample v stored as v * 257) with no gAMA, sRGB or iCCP
// chunk, as many tools write them; with the alpha channel or without.
std::vector<std::uint8_t> EncodePng16(const platform::CGImage& image, bool alpha);

// True when each colour component differs by at most the tolerance (JPEG is lossy).
bool NearColour(platform::CGImage::Pixel actual, platform::CGImage::Pixel expected, int tolerance = 40);

}  // namespace testsupport
