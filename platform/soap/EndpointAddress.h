#pragma once

#include <string>

namespace platform {

// Where a client sends its requests. Any text makes an address; one that is not an absolute
// http or https URL is kept as it is, and every call to it fails with InvalidAddress.
class EndpointAddress {
  public:
    EndpointAddress() = default;
    explicit EndpointAddress(std::string uri);

    const std::string& Uri() const { return uri_; }
    bool IsHttp() const { return isHttp_; }

    static bool IsAbsoluteHttpUrl(const std::string& text);

  private:
    std::string uri_;
    bool isHttp_ = false;
};

}  // namespace platform
