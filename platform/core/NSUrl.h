#pragma once

#include <memory>
#include <string>

namespace platform {

// An address as the phone's URL class holds it: made from a text, null when the text is not
// a URL (empty, or holding a blank, a control character, a non-ASCII byte or one of "<>\"{}|\\^`").
class NSUrl {
  public:
    static std::shared_ptr<NSUrl> FromString(const std::string& text);

    const std::string& AbsoluteString() const { return text_; }
    // The text before the first ':' when it is a scheme (a letter, then letters, digits,
    // '+', '-' or '.'), as written; empty for a relative address.
    const std::string& Scheme() const { return scheme_; }

  private:
    NSUrl(std::string text, std::string scheme) : text_(std::move(text)), scheme_(std::move(scheme)) {}

    std::string text_;
    std::string scheme_;
};

}  // namespace platform
