/*
 * Checks how the kernel's route table is read and how reachability flags follow from routes and
 * interfaces. Both work on data written out here, so the results don't depend on the network of
 * the machine running the tests. The parser is fed text, while the flag cases build their networks
 * directly from the small helpers below.
 */
#include <gtest/gtest.h>

#include "platform/net/HostNetwork.h"
#include "platform/net/NetworkReachability.h"

using platform::HostNetwork;

namespace {

std::uint32_t Ip(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    return HostNetwork::ToHostOrder({a, b, c, d});
}

// An interface that is up with a single address; the field after the up flag is true just for the
// name "lo".
HostNetwork::Interface Up(const std::string& name, std::uint32_t address, std::uint32_t mask) {
    return HostNetwork::Interface{name, true, name == "lo", {{address, mask}}};
}

// Destination and mask are both 0, so every address matches: any address masked with 0 gives 0.
// The route is up and goes through a gateway.
HostNetwork::Route Default(const std::string& interface) {
    return HostNetwork::Route{interface, 0, 0, true, true};
}

}  // namespace

TEST(HostNetworkTest, ParsesTheKernelRouteTable) {
    // Addresses are hex words with the first octet in the lowest byte: 000200C0 reads from the
    // right as C0, 00, 02, 00, which is 192.0.2.0. In the flags, bit 1 means up and bit 2 means
    // through a gateway, so 0003 is both and 0000 is neither.
    const char* table =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT                 "
        "\n"
        "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0                                          "
        "\n"
        "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0                                          "
        "\n"
        "wlan0\t0000FEA9\t00000000\t0000\t0\t0\t1000\t0000FFFF\t0\t0\t0                                      "
        "\n";
    const auto routes = HostNetwork::ParseRoutes(table);
    // ASSERT here and on the size, because the lines below dereference the result and index into
    // it.
    ASSERT_TRUE(routes.has_value());
    ASSERT_EQ(routes->size(), 3u);
    EXPECT_EQ((*routes)[0].interface, "eth0");
    EXPECT_EQ((*routes)[0].destination, 0u);
    EXPECT_TRUE((*routes)[0].viaGateway);
    EXPECT_TRUE((*routes)[0].up);
    EXPECT_EQ((*routes)[1].destination, Ip(192, 0, 2, 0));
    EXPECT_EQ((*routes)[1].mask, Ip(255, 255, 255, 0));
    EXPECT_FALSE((*routes)[1].viaGateway);
    EXPECT_EQ((*routes)[2].destination, Ip(169, 254, 0, 0));
    EXPECT_FALSE((*routes)[2].up);

    // A header without rows is a valid, empty table, whereas text without the header is no table
    // at all. One bad row, with a digit that isn't hex or with too few columns, rejects the whole
    // text.
    EXPECT_EQ(HostNetwork::ParseRoutes("Iface\tDestination\n")->size(), 0u);
    EXPECT_EQ(HostNetwork::ParseRoutes(""), std::nullopt);
    EXPECT_EQ(HostNetwork::ParseRoutes("garbage\n"), std::nullopt);
    EXPECT_EQ(HostNetwork::ParseRoutes("Iface\neth0\t0000000G\t0\t1\t0\t0\t0\t0\n"), std::nullopt);
    EXPECT_EQ(HostNetwork::ParseRoutes("Iface\neth0\t00000000\n"), std::nullopt);
}

TEST(HostNetworkTest, FlagsFromRoutesAndInterfaces) {
    using namespace platform;
    const auto lo = Up("lo", Ip(127, 0, 0, 1), Ip(255, 0, 0, 0));
    const auto eth = Up("eth0", Ip(192, 0, 2, 2), Ip(255, 255, 255, 0));
    auto ethDown = eth;
    ethDown.up = false;
    const auto linkLocal = Up("wlan0", Ip(169, 254, 3, 4), Ip(255, 255, 0, 0));
    const auto wwan = Up("wwan0", Ip(10, 64, 0, 9), Ip(255, 255, 255, 252));
    const auto eth1 = Up("eth1", Ip(172, 16, 0, 5), Ip(255, 240, 0, 0));

    struct Case {
        const char* what;
        HostNetwork network;
        std::uint32_t address;
        std::uint32_t flags;
    } cases[] = {
        {"default route out of an up interface", {{Default("eth0")}, {lo, eth}}, 0, Reachable},
        {"nothing but loopback", {{}, {lo}}, 0, 0},
        {"default route through loopback only", {{Default("lo")}, {lo}}, 0, 0},
        {"default route through a down interface", {{Default("eth0")}, {lo, ethDown}}, 0, 0},
        {"default route through an unknown interface", {{Default("eth9")}, {lo}}, 0, 0},
        {"carrier data", {{Default("wwan0")}, {lo, wwan}}, 0, Reachable | IsWWAN},
        {"link-local with a 169.254 address",
         {{}, {lo, linkLocal}},
         Ip(169, 254, 0, 0),
         Reachable | IsDirect},
        {"link-local without one, despite a default route",
         {{Default("eth0")}, {lo, eth}},
         Ip(169, 254, 0, 0),
         0},
        {"link-local on a down interface",
         {{},
          {lo,
           [&] {
               // A copy, since linkLocal is const and only the up flag should differ from the case
               // before.
               auto i = linkLocal;
               i.up = false;
               return i;
           }()}},
         Ip(169, 254, 0, 0),
         0},
        {"loopback address", {{}, {lo}}, Ip(127, 0, 0, 1), Reachable | IsDirect},
        {"own subnet", {{Default("eth0")}, {lo, eth}}, Ip(192, 0, 2, 77), Reachable | IsDirect},
        {"through the gateway", {{Default("eth0")}, {lo, eth}}, Ip(8, 8, 8, 8), Reachable},
        {"no route", {{}, {lo, eth}}, Ip(8, 8, 8, 8), 0},
        {"most specific route wins",
         {{Default("eth0"),
           {"eth0", Ip(10, 0, 0, 0), Ip(255, 0, 0, 0), true, true},
           {"eth1", Ip(10, 1, 0, 0), Ip(255, 255, 0, 0), false, true}},
          {lo, eth, eth1}},
         Ip(10, 1, 2, 3),
         Reachable | IsDirect},
        {"route that is not up is skipped",
         {{{"eth1", Ip(10, 1, 0, 0), Ip(255, 255, 0, 0), false, false}}, {lo, eth1}},
         Ip(10, 1, 2, 3),
         0},
    };
    // The flags are compared whole, so an extra flag fails a case just as a missing one does.
    for (const auto& c : cases) EXPECT_EQ(c.network.FlagsFor(c.address), c.flags) << c.what;
}
