#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What the host's routing table and interfaces say about reaching an IPv4 address.
// Addresses and masks are in host byte order.
class HostNetwork {
  public:
    struct Route {
        std::string interface;
        std::uint32_t destination = 0;
        std::uint32_t mask = 0;
        bool viaGateway = false;
        bool up = false;
    };
    struct Interface {
        std::string name;
        bool up = false;  // administratively up and with a carrier
        bool loopback = false;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> addresses;  // address, netmask
    };

    std::vector<Route> routes;
    std::vector<Interface> interfaces;

    // The kernel's table as /proc/net/route prints it; nullopt when it is not that table.
    static std::optional<std::vector<Route>> ParseRoutes(std::string_view table);
    // The running host's state; nullopt when the table or the interfaces cannot be read.
    static std::optional<HostNetwork> Read();

    static std::uint32_t ToHostOrder(std::array<std::uint8_t, 4> address);

    // Reachability flags of the address:
    // - 0.0.0.0 (the default route): Reachable when a default route leaves through an
    //   interface that is up and not loopback (IsWWAN too when that is a "wwan" interface);
    // - an address on the network of an interface that is up: Reachable | IsDirect;
    // - link-local 169.254/16 otherwise: 0, since routers never forward it;
    // - otherwise the most specific route through an up, non-loopback interface: Reachable,
    //   IsDirect too when the route has no gateway; no such route: 0.
    std::uint32_t FlagsFor(std::uint32_t address) const;

  private:
    const Interface* FindInterface(const std::string& name) const;
    bool IsUsable(const std::string& interfaceName) const;
};

}  // namespace platform
