#pragma once

#include <cstdint>
#include <string>

namespace platform {

// What one picture may be, read or drawn: the bytes may come from outside.
struct PictureLimits {
    // Longest side, in pixels.
    static constexpr int MaxDimension = 16384;
    // The most pixels a decoded picture holds (256 MiB as RGBA), far above what phone cameras
    // store (12 to 50 million pixels). A larger JPEG is read at a smaller scale; a larger PNG
    // is refused.
    static constexpr std::uint64_t MaxPixels = 8192u * 8192u;
    static constexpr const char* MaxPixelsText = "8192 x 8192";
    // The most bytes a picture file or a picture's bytes may have.
    static constexpr std::uintmax_t MaxFileBytes = 64u * 1024u * 1024u;

    // The limits as a person is told them, for a picture refused for its size.
    static std::string Text() {
        return "at most " + std::to_string(MaxDimension) + " pixels a side and " +
               std::to_string(MaxFileBytes / (1024 * 1024)) + " MB; a PNG at most " + MaxPixelsText +
               " pixels";
    }
};

}  // namespace platform
