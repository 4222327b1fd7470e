/*
 * Turns text that crosses between the app and its web pages into forms the other side can read.
 * ParseBridgeAddress picks the command out of a page's request, and SameOrigin compares the
 * normalised results of Origin to tell whose page is asking. In the other direction, ScriptString
 * and PercentEncode prepare values, which FormatText can then put into scripts and addresses. The
 * functions keep no state between calls.
 */
#include "web/WebBridge.h"

#include <nlohmann/json.hpp>

namespace hr::webbridge {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The search resumes behind the inserted text, so a replacement is not scanned again; from must
// not be empty, or the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

BridgeAddress ParseBridgeAddress(const std::string& absoluteAddress, const std::string& scheme,
                                 std::string_view bridgeScheme) {
    BridgeAddress result;
    if (scheme != bridgeScheme) return result;
    result.IsBridge = true;
    // scheme ":" "" "/" command "/" ...: the piece between the second and the third slash.
    const auto first = absoluteAddress.find('/');
    if (first == std::string::npos) return result;
    const auto second = absoluteAddress.find('/', first + 1);
    if (second == std::string::npos) return result;
    const auto third = absoluteAddress.find('/', second + 1);
    // With slashes at 4, 5 and 15, the command is the 15 - 5 - 1 = 9 characters from position 6;
    // without a third slash it runs to the end.
    result.Command = absoluteAddress.substr(second + 1, third == std::string::npos ? std::string::npos
                                                                                    : third - second - 1);
    return result;
}

std::optional<std::string> Origin(std::string_view address) {
    const auto colon = address.find("://");
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    const std::string scheme = Lower(address.substr(0, colon));
    for (char c : scheme)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))
            return std::nullopt;
    auto rest = address.substr(colon + 3);
    auto authority = rest.substr(0, rest.find_first_of("/?#"));
    // Text up to the last '@' is user information and does not belong to the host.
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    std::string host;
    std::string port;
    // In a bracketed IPv6 host such as [::1] the last colon is followed by ']' and so marks no
    // port; in [::1]:8080 it does.
    const auto portColon = authority.rfind(':');
    if (portColon != std::string_view::npos && authority.find(']', portColon) == std::string_view::npos) {
        host = Lower(authority.substr(0, portColon));
        port = std::string(authority.substr(portColon + 1));
    } else {
        host = Lower(authority);
    }
    if (host.empty()) return std::nullopt;
    for (char c : port)
        if (c < '0' || c > '9') return std::nullopt;
    // After this and the zero-stripping below, port 0443 and no port at all both become 443 for
    // https, so equal origins compare equal as text.
    if (port.empty()) port = scheme == "https" ? "443" : scheme == "http" ? "80" : "";
    while (port.size() > 1 && port[0] == '0') port.erase(0, 1);
    return scheme + "://" + host + ":" + port;
}

bool SameOrigin(std::string_view address, std::string_view base) {
    const auto a = Origin(address);
    const auto b = Origin(base);
    return a && b && *a == *b;
}

std::string ScriptString(std::string_view text) {
    // The strict error handler would throw on invalid UTF-8. With ASCII-only output off, U+2028
    // and U+2029 stay raw here and are escaped below.
    std::string out = nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    ReplaceAll(out, "\xE2\x80\xA8", "\\u2028");
    ReplaceAll(out, "\xE2\x80\xA9", "\\u2029");
    return out;
}

std::string PercentEncode(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    // The byte is unsigned, so 0xC3 gives the indexes 12 and 3 (%C3); a negative char would index
    // outside Hex.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 15];
        }
    }
    return out;
}

std::string FormatText(std::string_view format, const std::vector<std::string>& arguments) {
    std::string out;
    std::size_t next = 0;
    std::size_t at = 0;
    while (true) {
        const auto hole = format.find("{}", at);
        if (hole == std::string_view::npos) break;
        out += format.substr(at, hole - at);
        if (next < arguments.size()) out += arguments[next++];
        at = hole + 2;
    }
    out += format.substr(at);
    return out;
}

}  // namespace hr::webbridge
