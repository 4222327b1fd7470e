#pragma once

#include <map>
#include <mutex>
#include <string>

namespace platform {

// Cookies a client sends back to its service: name -> value, from the Set-Cookie headers of
// the replies. Safe to use from any thread.
class CookieContainer {
  public:
    // One Set-Cookie header value ("name=value; Path=/; ..."). A cookie whose name or value
    // holds a control character is invalid and dropped, as is one without a name.
    void SetCookie(const std::string& setCookieHeader);
    void Add(const std::string& name, const std::string& value);
    // "a=1; b=2", empty when there is none.
    std::string CookieHeader() const;
    std::size_t Count() const;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> cookies_;
};

}  // namespace platform
