#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "platform/graphics/BitmapRead.h"
#include "platform/graphics/CGImage.h"
#include "platform/graphics/PictureLimits.h"

namespace platform {

// JPEG reading over libjpeg-turbo. Grey, colour, CMYK and YCCK pictures read as RGBA (opaque).
// A picture with a side over PictureLimits::MaxDimension is refused, as for PNG; one of more
// pixels than PictureLimits::MaxPixels is read at the largest of libjpeg's scales (1/2, 1/4,
// 1/8) that keeps under it, so every picture within the side limit reads, but for an
// arithmetic-coded multi-scan one over ArithmeticBufferBytes.
class JpegCodec {
  public:
    // A picture read in several scans (progressive ones) is held whole as coefficients before
    // its first row comes out, and a few bytes can claim any size. Such a file is read only
    // when its scans were all there (each component in a DC scan at least), and Huffman-coded
    // data spends at least a bit on every 8 x 8 block of a component in its DC scan, which
    // takes 128 bytes of coefficients. So the buffers a file may take follow from the bytes of
    // its entropy-coded data (JpegScanDataBytes; comments, tables and other segments code no
    // block): BufferBytesPerByte for each (eight blocks, twice over for the rows and columns
    // that sampled components are padded with), on top of BufferFloorBytes for libjpeg's own
    // rows and tables. Beyond it the file claims more than its data can hold and is refused
    // before the buffers are taken.
    static constexpr std::uint64_t BufferFloorBytes = 16u * 1024u * 1024u;
    static constexpr std::uint64_t BufferBytesPerByte = 8u * 128u * 2u;
    // Arithmetic-coded data can code a block in far less than a bit (a scan that ends early
    // reads on as zeros by right): such a file may take what a picture of MaxPixels takes
    // decoded, and one that needs more is too large.
    static constexpr std::uint64_t ArithmeticBufferBytes = PictureLimits::MaxPixels * 4;
    // Each scan is a pass over the whole picture, however few its bytes. libjpeg's own
    // progressions have at most 18 (for four components); a file of more than MaxScans is
    // refused, as is one that repeats a scan (libjpeg would take either, thousands long).
    static constexpr int MaxScans = 32;

    // Null when the bytes are not a readable JPEG image (or a refused size), and when its data
    // is corrupt or ends before the picture does: reading stops there. A file whose bytes
    // end only after its picture's data (no end marker) reads. A multi-scan one reads only
    // when every component was in a scan (for a progressive one, a DC scan), end marker or
    // not; a progressive one whose bytes ran out only when its progression came to an end. With a drawn side
    // (the longest side, in pixels, the picture will be drawn at), the picture is read at the smallest of
    // libjpeg's scales (1/8, 1/4, 1/2, 1/1) at which each of its sides still reaches that side, or its own
    // length when shorter: a large picture for a small view is never decoded whole.
    static BitmapRead Read(std::span<const std::uint8_t> bytes, int drawnSide = 0);
    static std::shared_ptr<const CGImage> Decode(std::span<const std::uint8_t> bytes, int drawnSide = 0) {
        return Read(bytes, drawnSide).Bitmap;
    }
    // Null when the file is missing or not a readable JPEG image.
    static std::shared_ptr<const CGImage> DecodeFile(const std::filesystem::path& path, int drawnSide = 0);
    // True when the bytes start with a JPEG start-of-image marker.
    static bool HasSignature(std::span<const std::uint8_t> bytes);
};

}  // namespace platform
