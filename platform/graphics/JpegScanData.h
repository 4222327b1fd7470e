#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

// The bytes of a JPEG file's entropy-coded data: what follows each scan header up to the next
// marker that is not a restart marker, a stuffed 0xFF counted once and fill bytes not at all.
// Headers, tables, comment and application segments, bytes between segments and anything
// after the end marker code no block and do not count.
std::size_t JpegScanDataBytes(std::span<const std::uint8_t> bytes);

}  // namespace platform
