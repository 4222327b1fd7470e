#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace platform {

// The bytes of a picture file; nullopt when it is missing, not a regular file or larger than
// PictureLimits::MaxFileBytes (then `tooLarge`, when given, is set).
std::optional<std::vector<std::uint8_t>> ReadImageFile(const std::filesystem::path& path,
                                                       bool* tooLarge = nullptr);

}  // namespace platform
