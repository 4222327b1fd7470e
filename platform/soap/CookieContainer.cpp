#include "platform/soap/CookieContainer.h"

namespace platform {
namespace {
std::string Trim(const std::string& s) {
    auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// A control character would end the Cookie header early or start another header where a
// server or proxy takes a bare CR (or LF) as the end of a line.
bool HasControl(const std::string& s) {
    for (const unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}
}  // namespace

void CookieContainer::SetCookie(const std::string& setCookieHeader) {
    auto pair = setCookieHeader.substr(0, setCookieHeader.find(';'));
    auto equals = pair.find('=');
    if (equals == std::string::npos) return;
    auto name = Trim(pair.substr(0, equals));
    if (name.empty()) return;
    Add(name, Trim(pair.substr(equals + 1)));
}

void CookieContainer::Add(const std::string& name, const std::string& value) {
    if (name.empty() || HasControl(name) || HasControl(value)) return;
    std::lock_guard lock(mutex_);
    cookies_[name] = value;
}

std::string CookieContainer::CookieHeader() const {
    std::lock_guard lock(mutex_);
    std::string header;
    for (const auto& [name, value] : cookies_) {
        if (!header.empty()) header += "; ";
        header += name + "=" + value;
    }
    return header;
}

std::size_t CookieContainer::Count() const {
    std::lock_guard lock(mutex_);
    return cookies_.size();
}

}  // namespace platform
