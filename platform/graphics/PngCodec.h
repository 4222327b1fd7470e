#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "platform/graphics/CGImage.h"

namespace platform {

// PNG reading and writing over libpng. Any PNG colour type reads as RGBA; 16-bit files
// without colour-space information read as sRGB, as 8-bit ones do.
class PngCodec {
  public:
    // Larger images are refused when reading: the bytes may come from outside.
    static constexpr int MaxDimension = 16384;
    // So are images of more pixels than this (256 MiB as RGBA), far above what phone cameras
    // store (12 to 50 million pixels): libpng cannot read a picture at a smaller scale, and a
    // few hundred kilobytes of PNG can hold a picture of a gigabyte.
    static constexpr std::uint64_t MaxPixels = 8192u * 8192u;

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
