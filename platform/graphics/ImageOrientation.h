#pragma once

#include <cstdint>
#include <span>

namespace platform {

// How a stored bitmap must be turned to show upright, by the values of the EXIF orientation
// tag: Right means the picture shows upright when the bitmap is turned 90 degrees clockwise
// (a phone held upright with the camera's sensor lying on its side).
enum class ImageOrientation : int {
    Up = 1,
    UpMirrored = 2,
    Down = 3,
    DownMirrored = 4,
    LeftMirrored = 5,
    Right = 6,
    RightMirrored = 7,
    Left = 8,
};

// True for the four orientations that swap width and height when applied.
bool SwapsDimensions(ImageOrientation orientation);

// The orientation tag of a JPEG file's EXIF data, read with libexif; Up for any other bytes,
// without a tag or with a value outside 1 to 8.
ImageOrientation ReadExifOrientation(std::span<const std::uint8_t> bytes);

}  // namespace platform
