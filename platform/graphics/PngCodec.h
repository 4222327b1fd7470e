#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "platform/graphics/CGImage.h"
#include "platform/graphics/PictureLimits.h"

namespace platform {

// PNG reading and writing over libpng. Any PNG colour type reads as RGBA; 16-bit files
// without colour-space information read as sRGB, as 8-bit ones do. Pictures over either of
// PictureLimits are refused: libpng cannot read a picture at a smaller scale, and a few
// hundred kilobytes of PNG can hold a picture of a gigabyte.
class PngCodec {
  public:
    // Null when the bytes are not a readable PNG image (or a refused size), and at once,
    // before any room is taken for the picture, when its compressed data is too short to hold
    // it.
    static std::shared_ptr<const CGImage> Decode(std::span<const std::uint8_t> bytes);
    // Null when the file is missing or not a readable PNG image.
    static std::shared_ptr<const CGImage> DecodeFile(const std::filesystem::path& path);
    // Throws std::runtime_error when libpng fails.
    static std::vector<std::uint8_t> Encode(const CGImage& image);
    // True when the bytes start with the PNG signature.
    static bool HasSignature(std::span<const std::uint8_t> bytes);
};

}  // namespace platform
