#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "platform/graphics/CGImage.h"
#include "platform/graphics/PictureLimits.h"

namespace platform {

// JPEG reading over libjpeg-turbo. Grey, colour, CMYK and YCCK pictures read as RGBA (opaque).
// A picture with a side over PictureLimits::MaxDimension is refused, as for PNG; one of more
// pixels than PictureLimits::MaxPixels is read at the largest of libjpeg's scales (1/2, 1/4,
// 1/8) that keeps under it, so one within the side limit always reads.
class JpegCodec {
  public:
    // The most a picture read in several scans (progressive ones) may take for the buffers
    // libjpeg holds it in before its first row comes out: what a picture of MaxPixels takes
    // decoded. Such a picture beyond it is refused, whatever its drawn side.
    static constexpr std::uint64_t MaxBufferBytes = PictureLimits::MaxPixels * 4;
    // Files larger than this are not read.
    static constexpr std::uintmax_t MaxFileBytes = 64u * 1024u * 1024u;

    // Null when the bytes are not a readable JPEG image (or a refused size), and when its data
    // is corrupt or ends before the picture does: reading stops there. With a drawn side
    // (the longest side, in pixels, the picture will be drawn at), the picture is read at the
    // smallest of libjpeg's scales (1/8, 1/4, 1/2, 1/1) at which each of its sides still
    // reaches that side, or its own length when shorter: a large picture for a small view is
    // never decoded whole.
    static std::shared_ptr<const CGImage> Decode(std::span<const std::uint8_t> bytes, int drawnSide = 0);
    // Null when the file is missing or not a readable JPEG image.
    static std::shared_ptr<const CGImage> DecodeFile(const std::filesystem::path& path, int drawnSide = 0);
    // True when the bytes start with a JPEG start-of-image marker.
    static bool HasSignature(std::span<const std::uint8_t> bytes);
};

}  // namespace platform
