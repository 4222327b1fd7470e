#pragma once

#include <memory>
#include <stdexcept>

#include "platform/core/NSUrl.h"

namespace platform {

// A request for an address, as handed to a web view's loadRequest: and its load decision.
class NSUrlRequest {
  public:
    explicit NSUrlRequest(std::shared_ptr<NSUrl> url) : url_(std::move(url)) {
        if (!url_) throw std::invalid_argument("a request needs an address");
    }
    static NSUrlRequest FromUrl(std::shared_ptr<NSUrl> url) { return NSUrlRequest(std::move(url)); }

    const std::shared_ptr<NSUrl>& Url() const { return url_; }

  private:
    std::shared_ptr<NSUrl> url_;
};

}  // namespace platform
