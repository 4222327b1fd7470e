#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "platform/graphics/CGImage.h"

namespace platform {

// JPEG reading over libjpeg-turbo. Grey and colour pictures read as RGBA (opaque); CMYK
// pictures are not read.
class JpegCodec {
  public:
    // Larger images are refused when reading, as for PNG: the bytes may come from outside.
    static constexpr int MaxDimension = 16384;
    // Files larger than this are not read.
    static constexpr std::uintmax_t MaxFileBytes = 64u * 1024u * 1024u;

    // Null when the bytes are not a readable JPEG image (or a refused size).
    static std::shared_ptr<const CGImage> Decode(std::span<const std::uint8_t> bytes);
    // Null when the file is missing or not a readable JPEG image.
    static std::shared_ptr<const CGImage> DecodeFile(const std::filesystem::path& path);
    // True when the bytes start with a JPEG start-of-image marker.
    static bool HasSignature(std::span<const std::uint8_t> bytes);
};

}  // namespace platform
