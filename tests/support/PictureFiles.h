#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/graphics/CGImage.h"
#include "platform/graphics/ImageOrientation.h"

namespace testsupport {

// A picture whose left half is one colour and right half another (opaque).
platform::CGImage TwoColourPicture(int width, int height, platform::CGImage::Pixel left,
                                   platform::CGImage::Pixel right);
// The pixels as a JPEG (alpha dropped) written with libjpeg, with an EXIF orientation tag
// written with libexif when one is given.
std::vector<std::uint8_t> EncodeJpeg(const platform::CGImage& image,
                                     std::optional<platform::ImageOrientation> orientation = std::nullopt,
                                     int quality = 92);

// True when each colour component differs by at most the tolerance (JPEG is lossy).
bool NearColour(platform::CGImage::Pixel actual, platform::CGImage::Pixel expected, int tolerance = 40);

}  // namespace testsupport
