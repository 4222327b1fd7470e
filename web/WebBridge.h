#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hr {

// The page-to-app bridge and the values the web screens hand to pages and page addresses.
namespace webbridge {

// The command of a bridge address: the third '/'-separated piece of the address when its
// scheme is exactly the bridge scheme. Nullopt when the address is no bridge address; an
// empty command when it is one but carries none (fewer than three pieces, or an empty piece).
struct BridgeAddress {
    bool IsBridge = false;
    std::string Command;
};
BridgeAddress ParseBridgeAddress(const std::string& absoluteAddress, const std::string& scheme,
                                 std::string_view bridgeScheme);

// Scheme, host and port of an address, lower-cased, the port spelled out (80 for http, 443
// for https when absent). Nullopt for an address without "scheme://host".
std::optional<std::string> Origin(std::string_view address);
// True when both addresses have an origin and it is the same.
bool SameOrigin(std::string_view address, std::string_view base);

// A JavaScript string literal of the text: JSON encoding with U+2028 and U+2029 escaped, so
// that no value can end the literal or the script. Invalid UTF-8 is replaced, not passed on.
std::string ScriptString(std::string_view text);

// Percent-encodes every byte outside the unreserved set (letters, digits, "-._~").
std::string PercentEncode(std::string_view text);

// Replaces each "{}" of the format with the next argument, in order; arguments are not
// scanned again. Missing arguments leave "{}" empty.
std::string FormatText(std::string_view format, const std::vector<std::string>& arguments);

}  // namespace webbridge
}  // namespace hr
