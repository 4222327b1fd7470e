#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform {

// A 128-bit globally unique identifier.
class Guid {
  public:
    using Bytes = std::array<std::uint8_t, 16>;

    Guid() = default;  // all zero
    explicit Guid(const Bytes& bytes) : bytes_(bytes) {}

    // A new random (version 4) identifier.
    static Guid NewGuid();

    // The standard 36-character text: lower-case hexadecimal, 8-4-4-4-12.
    std::string ToString() const;

    const Bytes& GetBytes() const { return bytes_; }
    friend bool operator==(const Guid&, const Guid&) = default;

  private:
    Bytes bytes_{};
};

}  // namespace platform
