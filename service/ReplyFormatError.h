#pragma once

#include <stdexcept>
#include <string>

namespace hr {

// A reply that is not JSON of the shape its reader expects.
class ReplyFormatError : public std::runtime_error {
  public:
    explicit ReplyFormatError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace hr
