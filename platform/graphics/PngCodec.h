#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/graphics/BitmapRead.h"
#include "platform/graphics/CGImage.h"
#include "platform/graphics/PictureLimits.h"

namespace platform {

// PNG reading and writing over libpng. Any PNG colour type reads as RGBA; 16-bit files
// without colour-space information read as sRGB, as 8-bit ones do. Pictures over either of
// PictureLimits are refused: libpng cannot read a picture at a smaller scale, and a few
// kilobytes of PNG can hold a picture of a gigabyte.
class PngCodec {
  public:
    // Null when the bytes are not a readable PNG image (or a refused size). A file whose
    // compressed data is too short to inflate to the picture is refused at once, before any
    // room is taken for it; otherwise rows take memory only as they decode, so that a read
    // that fails costs what the data that came before held. A file without its end chunk
    // reads.
    static BitmapRead Read(std::span<const std::uint8_t> bytes);
    static std::shared_ptr<const CGImage> Decode(std::span<const std::uint8_t> bytes) {
        return Read(bytes).Bitmap;
    }
    // Null when the file is missing or not a readable PNG image.
    static std::shared_ptr<const CGImage> DecodeFile(const std::filesystem::path& path);
    // The bitmap as PNG, written once into a buffer that takes memory as it fills. Throws
    // std::runtime_error when libpng fails.
    static std::vector<std::uint8_t> Encode(const CGImage& image);
    // The same, or nullopt as soon as the PNG passes maxBytes (the writing stops there).
    static std::optional<std::vector<std::uint8_t>> Encode(const CGImage& image, std::size_t maxBytes);
    // True when the bytes start with the PNG signature.
    static bool HasSignature(std::span<const std::uint8_t> bytes);
};

}  // namespace platform
