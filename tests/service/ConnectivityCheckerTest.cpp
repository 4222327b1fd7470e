#include <gtest/gtest.h>

#include "platform/net/NetworkConditions.h"
#include "platform/net/NetworkReachability.h"
#include "service/ConnectivityChecker.h"
#include "tests/support/TestEnvironment.h"

namespace {

using hr::ConnectionKind;
using hr::ConnectivityChecker;
using platform::ConnectionRequired;
using platform::IsDirect;
using platform::IsWWAN;
using platform::Reachable;

class ConnectivityCheckerTest : public testing::Test {
  protected:
    platform::NetworkConditions& Conditions() { return env.Env().Service<platform::NetworkConditions>(); }
    testsupport::TestEnvironment env;
};

struct FlagsCase {
    const char* name;
    std::uint32_t flags;
    ConnectionKind internet;
    bool withoutConnection;
    ConnectionKind wifi;
};

class ConnectivityFlagsTest : public ConnectivityCheckerTest,
                              public testing::WithParamInterface<FlagsCase> {};

TEST_P(ConnectivityFlagsTest, AnswersFromTheFlags) {
    const auto& c = GetParam();
    Conditions().SetForcedFlags(c.flags);
    EXPECT_EQ(ConnectivityChecker::GetInternetStatus(), c.internet);
    EXPECT_EQ(ConnectivityChecker::IsReachableWithoutConnection(c.flags), c.withoutConnection);
    std::uint32_t flags = 0;
    EXPECT_EQ(ConnectivityChecker::IsNetworkAvailable(flags), c.withoutConnection);
    EXPECT_EQ(flags, c.flags);
    EXPECT_EQ(ConnectivityChecker::GetWifiStatus(), c.wifi);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, ConnectivityFlagsTest,
    testing::Values(
        FlagsCase{"Nothing", 0, ConnectionKind::None, false, ConnectionKind::None},
        FlagsCase{"ReachableOnly", Reachable, ConnectionKind::WiFi, true, ConnectionKind::None},
        FlagsCase{"ReachableWwan", Reachable | IsWWAN, ConnectionKind::CarrierData, true,
                  ConnectionKind::None},
        FlagsCase{"ReachableDirect", Reachable | IsDirect, ConnectionKind::None, true, ConnectionKind::WiFi},
        FlagsCase{"ReachableDirectWwan", Reachable | IsDirect | IsWWAN, ConnectionKind::None, true,
                  ConnectionKind::WiFi},
        FlagsCase{"ConnectionRequired", Reachable | ConnectionRequired, ConnectionKind::WiFi, false,
                  ConnectionKind::None},
        FlagsCase{"ConnectionRequiredWwan", Reachable | ConnectionRequired | IsWWAN,
                  ConnectionKind::CarrierData, true, ConnectionKind::None},
        FlagsCase{"WwanNotReachable", IsWWAN, ConnectionKind::CarrierData, false, ConnectionKind::None},
        FlagsCase{"DirectNotReachable", IsDirect, ConnectionKind::WiFi, false, ConnectionKind::None}),
    [](const testing::TestParamInfo<FlagsCase>& info) { return std::string(info.param.name); });

TEST_F(ConnectivityCheckerTest, FlagsThatCannotBeReadMeanNoConnection) {
    Conditions().SetReadFails(true);
    EXPECT_EQ(ConnectivityChecker::GetInternetStatus(), ConnectionKind::None);
    EXPECT_EQ(ConnectivityChecker::GetRemoteHostStatus(), ConnectionKind::None);
    EXPECT_FALSE(ConnectivityChecker::IsHostReachable(std::string("127.0.0.1")));
}

TEST_F(ConnectivityCheckerTest, TheDefaultRouteObjectIsMadeAndScheduledOnce) {
    Conditions().SetForcedFlags(Reachable);
    EXPECT_EQ(ConnectivityChecker::DefaultRouteReachability(), nullptr);
    for (int i = 0; i < 5; ++i) ConnectivityChecker::GetInternetStatus();
    auto first = ConnectivityChecker::DefaultRouteReachability();
    ASSERT_NE(first, nullptr);
    ConnectivityChecker::GetInternetStatus();
    EXPECT_EQ(ConnectivityChecker::DefaultRouteReachability(), first);
    EXPECT_EQ(Conditions().ScheduledCount(), 1u);
}

TEST_F(ConnectivityCheckerTest, AChangeRaisesStatusChangedOnTheMainLoopWithoutSenderOrFlags) {
    Conditions().SetForcedFlags(Reachable);
    int raised = 0;
    const void* sender = &raised;
    bool onMain = false;
    ConnectivityChecker::StatusChanged().Subscribe([&](const void* s, const hr::EventArgs&) {
        ++raised;
        sender = s;
        onMain = env.Loop().IsMainThread();
    });
    ConnectivityChecker::GetInternetStatus();
    Conditions().SetForcedFlags(Reachable | IsWWAN);
    EXPECT_EQ(raised, 0);  // not on the caller's thread: through the run loop
    env.Loop().RunPending();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(sender, nullptr);
    EXPECT_TRUE(onMain);
}

TEST_F(ConnectivityCheckerTest, HostAndRemoteHostStatus) {
    EXPECT_FALSE(ConnectivityChecker::IsHostReachable(std::nullopt));
    EXPECT_FALSE(ConnectivityChecker::IsHostReachable(std::string()));
    Conditions().SetForcedFlags(Reachable | IsWWAN);
    EXPECT_TRUE(ConnectivityChecker::IsHostReachable(std::string("127.0.0.1")));
    EXPECT_EQ(ConnectivityChecker::GetRemoteHostStatus(), ConnectionKind::CarrierData);
    Conditions().SetForcedFlags(Reachable | ConnectionRequired);
    EXPECT_FALSE(ConnectivityChecker::IsHostReachable(std::string("127.0.0.1")));
    EXPECT_EQ(ConnectivityChecker::GetRemoteHostStatus(), ConnectionKind::None);
    Conditions().SetForcedFlags(Reachable);
    EXPECT_EQ(ConnectivityChecker::GetRemoteHostStatus(), ConnectionKind::WiFi);
    EXPECT_EQ(ConnectivityChecker::HostName(), "127.0.0.1");
}

TEST(ConnectivityCheckerStateTest, EachEnvironmentStartsAfresh) {
    {
        testsupport::TestEnvironment env;
        env.Env().Service<platform::NetworkConditions>().SetForcedFlags(Reachable);
        ConnectivityChecker::GetInternetStatus();
        EXPECT_NE(ConnectivityChecker::DefaultRouteReachability(), nullptr);
    }
    testsupport::TestEnvironment env;
    EXPECT_EQ(ConnectivityChecker::DefaultRouteReachability(), nullptr);
}

}  // namespace
