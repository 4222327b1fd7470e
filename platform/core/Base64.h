#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Base-64 with the standard alphabet and '=' padding.
class Base64 {
  public:
    static std::string Encode(std::span<const std::uint8_t> bytes);
    static std::string Encode(std::string_view bytes);

    // Whitespace (space, tab, CR, LF) is skipped, as in texts wrapped into lines. Anything
    // else outside the alphabet, a length that is not a multiple of four after that, or
    // padding anywhere but at the end throws FormatException.
    static std::vector<std::uint8_t> Decode(std::string_view text);
};

}  // namespace platform
