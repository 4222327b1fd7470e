#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/core/Dictionary.h"

namespace platform {

// XML property lists as the bundle carries them: a root dict (or array) of string,
// integer, real, true, false, and nested dict and array values, at most MaxDepth levels deep
// (the root is level 1).
class PropertyList {
  public:
    static constexpr int MaxDepth = 64;

    // Nullopt for text that is not such a property list.
    static std::optional<Dictionary> Parse(std::string_view xml);
    // Nullopt when the file is missing, unreadable or not a property list.
    static std::optional<Dictionary> ReadFile(const std::filesystem::path& path);
};

}  // namespace platform
