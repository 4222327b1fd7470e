/*
 * Takes a snapshot of the host's IPv4 routes and interfaces and answers reachability questions
 * from it. Read fills the two lists, the routes through ParseRoutes and the interfaces from
 * getifaddrs. FlagsFor then works on those lists alone, so a later change of the host shows only
 * after another Read. Both sources give network byte order, which is turned to host order on the
 * way in so that masks and prefixes can be handled as plain numbers.
 */
#include "platform/net/HostNetwork.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <charconv>
#include <sstream>

#include "platform/core/File.h"
#include "platform/net/NetworkReachability.h"

namespace platform {
namespace {

constexpr unsigned kRouteUp = 0x1;                       // RTF_UP
constexpr unsigned kRouteGateway = 0x2;                  // RTF_GATEWAY
constexpr std::uint32_t kLinkLocalNetwork = 0xA9FE0000;  // 169.254.0.0
constexpr std::uint32_t kLinkLocalMask = 0xFFFF0000;

// True only when the whole text is hex digits that fit in 32 bits. Stopping early, as on "12G",
// counts as a failure.
bool ParseHex(const std::string& text, std::uint32_t& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Counts the leading one bits: 0xFFFFFF00 gives 24 and 0 gives 0. The shift brings in zeros, so a
// full mask ends the loop at 32.
int PrefixLength(std::uint32_t mask) {
    int length = 0;
    while (mask & 0x80000000u) {
        ++length;
        mask <<= 1;
    }
    return length;
}

}  // namespace

std::uint32_t HostNetwork::ToHostOrder(std::array<std::uint8_t, 4> address) {
    return (std::uint32_t{address[0]} << 24) | (std::uint32_t{address[1]} << 16) |
           (std::uint32_t{address[2]} << 8) | std::uint32_t{address[3]};
}

std::optional<std::vector<HostNetwork::Route>> HostNetwork::ParseRoutes(std::string_view table) {
    std::istringstream lines{std::string(table)};
    std::string line;
    // The header line tells the kernel's table from other text. A table with the header but no
    // routes gives an empty list, not nullopt.
    if (!std::getline(lines, line) || line.rfind("Iface", 0) != 0) return std::nullopt;
    std::vector<Route> routes;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags, refCount, use, metric, mask;
        if (!(fields >> iface)) continue;  // blank line
        if (!(fields >> destination >> gateway >> flags >> refCount >> use >> metric >> mask))
            return std::nullopt;
        std::uint32_t destinationValue = 0, gatewayValue = 0, flagsValue = 0, maskValue = 0;
        if (!ParseHex(destination, destinationValue) || !ParseHex(gateway, gatewayValue) ||
            !ParseHex(flags, flagsValue) || !ParseHex(mask, maskValue))
            return std::nullopt;
        // The kernel prints addresses as the in-memory (network order) word.
        routes.push_back(Route{iface, ntohl(destinationValue), ntohl(maskValue),
                               (flagsValue & kRouteGateway) != 0, (flagsValue & kRouteUp) != 0});
    }
    return routes;
}

std::optional<HostNetwork> HostNetwork::Read() {
    HostNetwork network;
    try {
        auto routes = ParseRoutes(File::ReadAll("/proc/net/route"));
        if (!routes) return std::nullopt;
        network.routes = std::move(*routes);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return std::nullopt;
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_name == nullptr) continue;
        // getifaddrs can list an interface several times, once per address, so entries of one name
        // are merged. The pointer is looked up afresh for each entry because push_back may move
        // the elements.
        Interface* known = nullptr;
        for (auto& candidate : network.interfaces) {
            if (candidate.name == entry->ifa_name) known = &candidate;
        }
        if (known == nullptr) {
            network.interfaces.push_back(Interface{entry->ifa_name, false, false, {}});
            known = &network.interfaces.back();
        }
        known->up = (entry->ifa_flags & IFF_UP) != 0 && (entry->ifa_flags & IFF_RUNNING) != 0;
        known->loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        if (entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_INET &&
            entry->ifa_netmask != nullptr) {
            const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            const auto* netmask = reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask);
            known->addresses.emplace_back(ntohl(address->sin_addr.s_addr), ntohl(netmask->sin_addr.s_addr));
        }
    }
    ::freeifaddrs(list);
    return network;
}

const HostNetwork::Interface* HostNetwork::FindInterface(const std::string& name) const {
    for (const auto& candidate : interfaces) {
        if (candidate.name == name) return &candidate;
    }
    return nullptr;
}

bool HostNetwork::IsUsable(const std::string& interfaceName) const {
    const Interface* found = FindInterface(interfaceName);
    return found != nullptr && found->up && !found->loopback;
}

std::uint32_t HostNetwork::FlagsFor(std::uint32_t address) const {
    if (address == 0) {
        for (const auto& route : routes) {
            if (route.up && route.destination == 0 && route.mask == 0 && IsUsable(route.interface)) {
                std::uint32_t flags = Reachable;
                if (route.interface.rfind("wwan", 0) == 0) flags |= IsWWAN;
                return flags;
            }
        }
        return 0;
    }
    // Loopback interfaces count here, unlike in the route search below, so an address on a
    // loopback network that is up is direct.
    for (const auto& candidate : interfaces) {
        if (!candidate.up) continue;
        for (const auto& [own, mask] : candidate.addresses) {
            if ((own & mask) == (address & mask)) return Reachable | IsDirect;
        }
    }
    // Must come after the interface check, which lets an attached link-local network answer, and
    // before the routes, where a default route would match the address.
    if ((address & kLinkLocalMask) == kLinkLocalNetwork) return 0;
    const Route* best = nullptr;
    for (const auto& route : routes) {
        if (!route.up || (address & route.mask) != (route.destination & route.mask) ||
            !IsUsable(route.interface))
            continue;
        if (best == nullptr || PrefixLength(route.mask) > PrefixLength(best->mask)) best = &route;
    }
    if (best == nullptr) return 0;
    std::uint32_t flags = Reachable;
    if (!best->viaGateway) flags |= IsDirect;
    if (best->interface.rfind("wwan", 0) == 0) flags |= IsWWAN;
    return flags;
}

}  // namespace platform
