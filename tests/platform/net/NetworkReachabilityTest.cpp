/*
 * Exercises NetworkReachability objects inside a test environment, both by reading their flags
 * directly and by letting them report changes through callbacks. The environment's
 * NetworkConditions service is the lever: forcing flags or read failures there alters what the
 * objects read and queues a callback for those that are scheduled. Queued callbacks run when the
 * loop the object was scheduled on is pumped, so the tests change conditions, run that loop, and
 * then look at what a Recorder collected. Schedule state belongs to each object, while the forced
 * conditions are shared by all objects of one environment.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/core/Environment.h"
#include "platform/net/HostNetwork.h"
#include "platform/net/NetworkConditions.h"
#include "platform/net/NetworkReachability.h"
#include "tests/support/TestEnvironment.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

// The two vectors run in parallel: entry i of each comes from the same callback.
struct Recorder {
    std::vector<std::uint32_t> flags;
    std::vector<std::thread::id> threads;
    // The returned function holds a raw pointer to this Recorder, so the Recorder must stay in
    // place and alive for as long as a loop may run the callback. There is no lock, because the
    // vectors are filled by the thread that pumps the loop.
    std::function<void(std::uint32_t)> Callback() {
        return [this](std::uint32_t f) {
            flags.push_back(f);
            threads.push_back(std::this_thread::get_id());
        };
    }
};

}  // namespace

TEST(NetworkReachabilityTest, ReadsTheHostWhenNothingIsForced) {
    testsupport::TestEnvironment test;
    // A leftover 99 would fail the comparison, so a read that returns true without writing the
    // flags is caught.
    std::uint32_t flags = 99;
    ASSERT_TRUE(NetworkReachability::CreateWithAddress({127, 0, 0, 1})->GetFlags(flags));
    EXPECT_EQ(flags, Reachable | IsDirect);
    flags = 99;
    ASSERT_TRUE(NetworkReachability::CreateWithName("localhost")->GetFlags(flags));
    EXPECT_EQ(flags, Reachable | IsDirect);
    flags = 99;
    ASSERT_TRUE(NetworkReachability::CreateWithName("")->GetFlags(flags));
    EXPECT_EQ(flags, 0u);
    // The default route: whatever this machine has, as the route table says.
    const auto host = HostNetwork::Read();
    ASSERT_TRUE(host.has_value());
    ASSERT_TRUE(NetworkReachability::CreateWithAddress({0, 0, 0, 0})->GetFlags(flags));
    EXPECT_EQ(flags, host->FlagsFor(0));
    // Masks out the two permitted bits; whatever remains would be a flag the default route must
    // not report.
    EXPECT_EQ(flags & ~std::uint32_t{Reachable | IsWWAN}, 0u);
}

TEST(NetworkReachabilityTest, ForcedFlagsAndReadFailures) {
    testsupport::TestEnvironment test;
    auto& conditions = test.Env().Service<NetworkConditions>();
    auto route = NetworkReachability::CreateWithAddress({0, 0, 0, 0});
    auto host = NetworkReachability::CreateWithName("localhost");
    std::uint32_t flags = 0;
    conditions.SetForcedFlags(Reachable | ConnectionRequired);
    ASSERT_TRUE(route->GetFlags(flags));
    EXPECT_EQ(flags, Reachable | ConnectionRequired);
    ASSERT_TRUE(host->GetFlags(flags));
    EXPECT_EQ(flags, Reachable | ConnectionRequired);
    // Forcing 0 is not the same as forcing nothing: localhost would otherwise read as Reachable
    // and IsDirect.
    conditions.SetForcedFlags(0u);
    ASSERT_TRUE(host->GetFlags(flags));
    EXPECT_EQ(flags, 0u);
    // The failure takes precedence over the forced flags, which are still set to 0 here.
    conditions.SetReadFails(true);
    flags = 7;
    EXPECT_FALSE(route->GetFlags(flags));
    EXPECT_EQ(flags, 7u) << "a failed read leaves the flags alone";
    conditions.SetReadFails(false);
    // An empty optional lifts the forcing, so the host's own answer comes back.
    conditions.SetForcedFlags(std::nullopt);
    ASSERT_TRUE(host->GetFlags(flags));
    EXPECT_EQ(flags, Reachable | IsDirect);
}

TEST(NetworkReachabilityTest, ChangesReachScheduledCallbacksThroughTheRunLoopOnly) {
    testsupport::TestEnvironment test;
    auto& conditions = test.Env().Service<NetworkConditions>();
    // Fixed before scheduling, so the first change below is measured from a known value.
    conditions.SetForcedFlags(Reachable);
    auto scheduled = NetworkReachability::CreateWithAddress({0, 0, 0, 0});
    auto unscheduled = NetworkReachability::CreateWithAddress({0, 0, 0, 0});
    Recorder seen, notSeen;
    EXPECT_TRUE(scheduled->SetCallback(seen.Callback()));
    EXPECT_TRUE(unscheduled->SetCallback(notSeen.Callback()));
    EXPECT_TRUE(scheduled->ScheduleWithRunLoop(test.Loop()));
    // Scheduling again on the same loop succeeds but does not count twice; otherwise one change
    // would call back twice.
    EXPECT_TRUE(scheduled->ScheduleWithRunLoop(test.Loop()));
    EXPECT_EQ(conditions.ScheduledCount(), 1u);

    conditions.SetForcedFlags(Reachable | IsWWAN);
    EXPECT_TRUE(seen.flags.empty()) << "never inline in the setter";
    test.Loop().RunPending();
    EXPECT_EQ(seen.flags, std::vector<std::uint32_t>{Reachable | IsWWAN});

    conditions.SetForcedFlags(Reachable | IsWWAN);  // no change of flags: no callback
    conditions.SetReadFails(true);                  // unreadable: reported as 0
    conditions.SetReadFails(false);
    // Both changes were made before this run, yet each arrives with the value it had when posted.
    // They are not merged into the final state.
    test.Loop().RunPending();
    EXPECT_EQ(seen.flags, (std::vector<std::uint32_t>{Reachable | IsWWAN, 0, Reachable | IsWWAN}));
    EXPECT_TRUE(notSeen.flags.empty());

    // A change posted before Unschedule is not delivered after it.
    conditions.SetForcedFlags(0u);
    // The change to 0 is already queued at this point, so the count staying at 3 means that queued
    // deliveries are discarded too.
    scheduled->Unschedule();
    conditions.SetForcedFlags(Reachable);
    test.Loop().RunPending();
    EXPECT_EQ(seen.flags.size(), 3u);
    EXPECT_EQ(conditions.ScheduledCount(), 0u);
}

TEST(NetworkReachabilityTest, ChangesFromAnotherThreadArriveInOrderOnTheLoopThread) {
    testsupport::TestEnvironment test;
    auto& conditions = test.Env().Service<NetworkConditions>();
    conditions.SetForcedFlags(0u);
    auto route = NetworkReachability::CreateWithAddress({0, 0, 0, 0});
    Recorder seen;
    route->SetCallback(seen.Callback());
    route->ScheduleWithRunLoop(test.Loop());
    // Neighbouring values differ, and the first differs from the forced 0. An unchanged value
    // causes no callback, so a repeat would leave the wait below one short of five.
    const std::vector<std::uint32_t> sequence{Reachable, 0, Reachable | IsWWAN, Reachable | IsDirect,
                                              Reachable};
    std::thread worker([&] {
        for (auto flags : sequence) conditions.SetForcedFlags(flags);
    });
    // Pumping here runs the callbacks on this thread, so the condition can read the vector without
    // a lock.
    ASSERT_TRUE(test.Loop().RunUntil([&] { return seen.flags.size() == sequence.size(); }, 10s));
    worker.join();
    // One more run after the worker has ended would bring out any surplus delivery.
    test.Loop().RunPending();
    EXPECT_EQ(seen.flags, sequence);
    for (auto id : seen.threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(NetworkReachabilityTest, EachObjectHearsOnItsOwnLoopAndDestroyedObjectsNever) {
    testsupport::TestEnvironment test;
    auto& conditions = test.Env().Service<NetworkConditions>();
    conditions.SetForcedFlags(0u);
    RunLoop other(test.Env().GetClock());
    auto onMain = NetworkReachability::CreateWithAddress({0, 0, 0, 0});
    auto onOther = NetworkReachability::CreateWithAddress({169, 254, 0, 0});
    auto dropped = NetworkReachability::CreateWithName("localhost");
    Recorder main, second, gone;
    onMain->SetCallback(main.Callback());
    onOther->SetCallback(second.Callback());
    dropped->SetCallback(gone.Callback());
    onMain->ScheduleWithRunLoop(test.Loop());
    onOther->ScheduleWithRunLoop(other);
    dropped->ScheduleWithRunLoop(test.Loop());
    EXPECT_EQ(conditions.ScheduledCount(), 3u);

    conditions.SetForcedFlags(Reachable);
    // Destroyed after the change was posted but before the loop runs, so its queued callback has
    // to be dropped with it.
    dropped.reset();
    EXPECT_EQ(conditions.ScheduledCount(), 2u);
    test.Loop().RunPending();
    EXPECT_EQ(main.flags, std::vector<std::uint32_t>{Reachable});
    // Running the main loop leaves the delivery for the other loop waiting until that loop is
    // pumped itself.
    EXPECT_TRUE(second.flags.empty());
    other.RunPending();
    EXPECT_EQ(second.flags, std::vector<std::uint32_t>{Reachable});
    EXPECT_TRUE(gone.flags.empty());
}
