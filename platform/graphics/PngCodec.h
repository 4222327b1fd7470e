#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "platform/graphics/CGImage.h"

namespace platform {

// PNG reading and writing over libpng. Any PNG colour type reads as RGBA.
class PngCodec {
  public:
    // Larger images are refused when reading: the bytes may come from outside.
    static constexpr int MaxDimension = 16384;

    // Null when the bytes are not a readable PNG image (or a refused size).
    static std::shared_ptr<const CGImage> Decode(std::span<const std::uint8_t> bytes);
    // Null when the file is missing or not a readable PNG image.
    static std::shared_ptr<const CGImage> DecodeFile(const std::filesystem::path& path);
    // Throws std::runtime_error when libpng fails.
    static std::vector<std::uint8_t> Encode(const CGImage& image);
    // True when the bytes start with the PNG signature.
    static bool HasSignature(std::span<const std::uint8_t> bytes);
};

}  // namespace platform
