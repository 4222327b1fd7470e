// Bridge addresses and the page origins that may send them: any address text is read
// without fault, a command never spans a '/', and an address is of its own origin.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/FuzzCheck.h"
#include "web/WebBridge.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string address(reinterpret_cast<const char*>(data), size);
    const auto colon = address.find(':');
    const std::string scheme = colon == std::string::npos ? "" : address.substr(0, colon);
    const auto bridge = hr::webbridge::ParseBridgeAddress(address, scheme, "hrapp");
    FUZZ_CHECK(bridge.IsBridge == (scheme == "hrapp"));
    FUZZ_CHECK(bridge.Command.find('/') == std::string::npos);
    FUZZ_CHECK(bridge.IsBridge || bridge.Command.empty());
    const auto origin = hr::webbridge::Origin(address);
    FUZZ_CHECK(hr::webbridge::SameOrigin(address, address) == origin.has_value());
    if (origin) FUZZ_CHECK(hr::webbridge::Origin(*origin) == origin);
    return 0;
}
