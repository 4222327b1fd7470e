#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "platform/graphics/CGImage.h"
#include "platform/graphics/ImageOrientation.h"

namespace platform {

// Reads a picture in any format the device reads (PNG or JPEG), chosen by its bytes. A drawn
// side (the longest side, in pixels, the picture will be drawn at; 0 for the whole picture)
// lets a JPEG be read already scaled down (JpegCodec::Read); PNG is always read whole.
class ImageDecoder {
  public:
    // Null for any other bytes, an unreadable picture or a refused size (bytes over
    // PictureLimits::MaxFileBytes are not read at all).
    static std::shared_ptr<const CGImage> Decode(std::span<const std::uint8_t> bytes, int drawnSide = 0);
    static std::shared_ptr<const CGImage> DecodeFile(const std::filesystem::path& path, int drawnSide = 0);

    struct Picture {
        std::shared_ptr<const CGImage> Bitmap;
        ImageOrientation Orientation = ImageOrientation::Up;
        // Without a bitmap: the bytes hold a picture refused only for its size (BitmapRead).
        bool TooLarge = false;
    };
    // The bitmap with the orientation the file asks for (a JPEG's EXIF tag); a null bitmap
    // when the bytes are not a readable picture.
    static Picture DecodePicture(std::span<const std::uint8_t> bytes, int drawnSide = 0);
    static Picture DecodePictureFile(const std::filesystem::path& path, int drawnSide = 0);
};

}  // namespace platform
