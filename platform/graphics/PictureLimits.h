#pragma once

#include <cstdint>

namespace platform {

// What one picture may be, read or drawn: the bytes may come from outside.
struct PictureLimits {
    // Longest side, in pixels.
    static constexpr int MaxDimension = 16384;
    // The most pixels a decoded picture holds (256 MiB as RGBA), far above what phone cameras
    // store (12 to 50 million pixels).
    static constexpr std::uint64_t MaxPixels = 8192u * 8192u;
};

}  // namespace platform
