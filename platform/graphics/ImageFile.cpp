#include "platform/graphics/ImageFile.h"

#include <fstream>
#include <iterator>

namespace platform {

std::optional<std::vector<std::uint8_t>> ReadImageFile(const std::filesystem::path& path,
                                                       std::uintmax_t maxBytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > maxBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() > maxBytes) return std::nullopt;
    return bytes;
}

}  // namespace platform
