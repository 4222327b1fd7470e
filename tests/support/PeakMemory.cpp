#include "tests/support/PeakMemory.h"

#include <malloc.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>

namespace testsupport {
namespace {

// A "Name:   1234 kB" line of /proc/self/status, in bytes.
std::size_t StatusBytes(const std::string& name) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(name + ":")) return std::stoull(line.substr(name.size() + 1)) * 1024;
    throw std::runtime_error("/proc/self/status has no " + name);
}

}  // namespace

PeakMemory::PeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";  // the peak resident size starts again from the present one
    clear.close();
    if (!clear)
        throw std::runtime_error("cannot set back the peak of resident memory (/proc/self/clear_refs)");
    startBytes_ = StatusBytes("VmRSS");
}

std::size_t PeakMemory::GrowthBytes() const {
    const auto peak = StatusBytes("VmHWM");
    return peak > startBytes_ ? peak - startBytes_ : 0;
}

double HeapByteCost() {
    constexpr std::size_t Size = 16u * 1024 * 1024;
    malloc_trim(0);
    PeakMemory memory;
    std::string bytes(Size, 'x');
    const auto growth = memory.GrowthBytes();
    // Read back, so the bytes are surely written and kept until measured.
    volatile char middle = bytes[Size / 2];
    (void)middle;
    return std::max(1.0, static_cast<double>(growth) / Size);
}

}  // namespace testsupport
