#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "platform/graphics/CGImage.h"
#include "platform/graphics/ImageOrientation.h"

namespace platform {

// Reads a picture in any format the device reads (PNG or JPEG), chosen by its bytes.
class ImageDecoder {
  public:
    // Null for any other bytes, an unreadable picture or a refused size.
    static std::shared_ptr<const CGImage> Decode(std::span<const std::uint8_t> bytes);
    static std::shared_ptr<const CGImage> DecodeFile(const std::filesystem::path& path);

    struct Picture {
        std::shared_ptr<const CGImage> Bitmap;
        ImageOrientation Orientation = ImageOrientation::Up;
    };
    // The bitmap with the orientation the file asks for (a JPEG's EXIF tag); a null bitmap
    // when the bytes are not a readable picture.
    static Picture DecodePicture(std::span<const std::uint8_t> bytes);
    static Picture DecodePictureFile(const std::filesystem::path& path);
};

}  // namespace platform
