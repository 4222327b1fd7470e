#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// A text that is not in the form the parser expects (base-64, decimal numbers, dates).
class FormatException : public std::runtime_error {
  public:
    explicit FormatException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace platform
