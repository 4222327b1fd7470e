/*
 * Loads a regular file into memory chunk by chunk, holding it to the byte limit both by its
 * reported size and by the bytes that arrive.
 */
#include "platform/graphics/ImageFile.h"

#include <array>
#include <fstream>

#include "platform/graphics/PictureLimits.h"

namespace platform {

std::optional<std::vector<std::uint8_t>> ReadImageFile(const std::filesystem::path& path, bool* tooLarge) {
    std::error_code error;
    // With an error code passed in, a failed query gives false and does not throw.
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    if (size > PictureLimits::MaxFileBytes) {
        if (tooLarge != nullptr) *tooLarge = true;
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Read up to the limit, however the file may have grown since its size was asked.
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    std::array<char, 64 * 1024> chunk;
    // A short last read fails the stream, but gcount still tells its bytes: 100,000 bytes come as
    // 65,536 and then 34,464. The next read gets none and ends the loop.
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
        const auto count = static_cast<std::size_t>(in.gcount());
        if (bytes.size() + count > PictureLimits::MaxFileBytes) {
            if (tooLarge != nullptr) *tooLarge = true;
            return std::nullopt;
        }
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(count));
    }
    return bytes;
}

}  // namespace platform
