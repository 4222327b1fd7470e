#pragma once

#include <cstddef>

namespace testsupport {

// How far the process's resident memory rose from the moment this was made: the kernel's
// high-water mark of resident memory (VmHWM) is set back to the resident size then, and
// read against it later. What other threads take counts too.
class PeakMemory {
  public:
    // Throws std::runtime_error when the kernel does not let the mark be set back.
    PeakMemory();
    std::size_t GrowthBytes() const;

  private:
    std::size_t startBytes_;
};

// What a fresh byte of heap, written, costs in this build: one, or more under a sanitizer
// that keeps shadow memory beside the heap. Heap bounds of memory tests are weighed by it.
double HeapByteCost();

}  // namespace testsupport
