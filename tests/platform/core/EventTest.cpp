/*
 * Exercises an event that keeps a list of handlers and runs them in subscription order on each
 * raise. Handlers leave the list by the token that Subscribe returned or by a key given when
 * subscribing. The last two tests change the list while a raise is under way, first from inside a
 * handler and then from several threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Event.h"

using platform::Event;

TEST(EventTest, RunsHandlersInSubscriptionOrderAndDuplicatesTwice) {
    Event<int> event;
    std::vector<std::string> calls;
    auto first = [&](int v) { calls.push_back("a" + std::to_string(v)); };
    event.Subscribe(first);
    event.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    event.Subscribe(first);
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a1"}));
}

TEST(EventTest, RemovesByTokenOrKeyAndRaisingWithoutSubscribersDoesNothing) {
    Event<> event;
    event.Raise();
    int a = 0, b = 0;
    int key = 0;
    auto token = event.Subscribe([&] { ++a; });
    event.Subscribe(&key, [&] { ++b; });
    event.Subscribe(&key, [&] { b += 10; });
    EXPECT_TRUE(event.Unsubscribe(token));
    EXPECT_FALSE(event.Unsubscribe(token));
    // Had the earlier handler of this key gone instead, b would end at 10 rather than 1.
    EXPECT_TRUE(event.UnsubscribeKey(&key));  // the later of the two
    event.Raise();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

TEST(EventTest, HandlerMaySubscribeDuringRaiseWithoutRunningNow) {
    Event<> event;
    int inner = 0;
    // Each raise adds one more inner handler. The second raise runs the one added by the first,
    // and the one it adds itself waits, so inner is 1.
    event.Subscribe([&] { event.Subscribe([&] { ++inner; }); });
    event.Raise();
    EXPECT_EQ(inner, 0);
    event.Raise();
    EXPECT_EQ(inner, 1);
}

TEST(EventTest, SubscribeAndRaiseFromManyThreads) {
    Event<> event;
    std::atomic<int> runs{0};
    std::vector<std::thread> threads;
    constexpr int kThreads = 8, kEach = 200;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) {
                auto token = event.Subscribe([&] { ++runs; });
                event.Raise();
                if (i % 2 == 0) event.Unsubscribe(token);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // Each thread removes its handlers for even i, 100 of 200, so 8 * 200 / 2 = 800 remain.
    EXPECT_EQ(event.SubscriberCount(), static_cast<std::size_t>(kThreads * kEach / 2));
    // How many handlers a raise meets depends on thread timing, so no exact count can be expected.
    EXPECT_GT(runs.load(), 0);
}
