/*
 * Checks three small parts of the SOAP client without a server: which endpoint addresses count as
 * usable, what a cookie store keeps and sends back, and how a worker pool grows, queues and shuts
 * down. The address and cookie tests feed in texts and compare what comes out. The pool tests hold
 * workers on a signal, so that thread counts and queued work are known when they are checked.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/soap/CookieContainer.h"
#include "platform/soap/EndpointAddress.h"
#include "platform/soap/WorkerPool.h"
#include "tests/support/Signal.h"

namespace {

TEST(EndpointAddressTest, OnlyAbsoluteHttpAndHttpsAddressesAreUsable) {
    struct Case {
        const char* text;
        bool usable;
    };
    for (auto c : {Case{"http://127.0.0.1:8731/HrService.svc", true},
                   Case{"https://host.example/a?b=c", true}, Case{"HTTP://127.0.0.1/x", true},
                   Case{"ftp://127.0.0.1/x", false}, Case{"file:///etc/hosts", false},
                   Case{"127.0.0.1:8731/HrService.svc", false}, Case{"/HrService.svc", false},
                   Case{"", false}, Case{" http://127.0.0.1/x", false}, Case{"http://", false}}) {
        platform::EndpointAddress address(c.text);
        EXPECT_EQ(address.IsHttp(), c.usable) << c.text;
        EXPECT_EQ(address.Uri(), c.text);
    }
}

TEST(CookieContainerTest, KeepsNameAndValueOfEachCookie) {
    platform::CookieContainer cookies;
    cookies.SetCookie("session=abc; Path=/; HttpOnly");
    cookies.SetCookie("lang = en ");
    cookies.SetCookie("session=def");
    cookies.SetCookie("=nameless");
    cookies.SetCookie("garbage");
    // The second session replaces the first, spaces around name and value are cut off, and the
    // last two headers, one without a name and one without '=', add nothing: five calls leave two
    // cookies.
    EXPECT_EQ(cookies.CookieHeader(), "lang=en; session=def");
    EXPECT_EQ(cookies.Count(), 2u);
}

TEST(CookieContainerTest, DropsCookiesWithControlCharacters) {
    // Sent back verbatim, a bare CR would start a header of the server's choosing.
    platform::CookieContainer cookies;
    // The text with a NUL is given its length, 6, since the literal alone would end at the NUL.
    for (const std::string& header :
         std::vector<std::string>{"a=b\rX-Injected: 1", "a=b\nX-Injected: 1", std::string("n\0ul=1", 6),
                                  "esc=\x1b[2J", "del=\x7f", "ta\tb=1", "c\rd=1; Path=/"})
        cookies.SetCookie(header);
    cookies.Add("x", "1\r\n2");
    cookies.Add("", "v");
    EXPECT_EQ(cookies.Count(), 0u);
    cookies.SetCookie("ok=caf\xC3\xA9; Path=/\r");  // text past the ';' is not the value
    cookies.SetCookie("a=b\rX-Injected: 1");        // and does not replace a valid one
    EXPECT_EQ(cookies.CookieHeader(), "ok=caf\xC3\xA9");
}

TEST(WorkerPoolTest, AddsAThreadOnlyWhenEveryWorkerIsBusy) {
    platform::WorkerPool pool(4);
    EXPECT_EQ(pool.ThreadCount(), 0u);
    testsupport::Signal done;
    for (int i = 0; i < 200; ++i) pool.Post([&] { done.Notify(); });
    ASSERT_TRUE(done.WaitFor(200));
    EXPECT_LE(pool.PeakThreadCount(), 4u);

    // Blocked workers make room for more, up to the maximum; the rest waits its turn.
    testsupport::Signal release, started;
    // Six tasks meet four workers: four start and block, two stay queued.
    for (int i = 0; i < 6; ++i)
        pool.Post([&] {
            started.Notify();
            release.WaitFor(1);
        });
    ASSERT_TRUE(started.WaitFor(4));
    EXPECT_EQ(pool.ThreadCount(), 4u);
    release.Notify();
    // The signal counts from its creation, so 6 includes the 4 awaited above.
    EXPECT_TRUE(started.WaitFor(6));
}

TEST(WorkerPoolTest, ShutdownRunsWhatIsQueuedThenRunsNewWorkInline) {
    platform::WorkerPool pool(1);
    std::atomic<int> ran{0};
    testsupport::Signal release;
    pool.Post([&] { release.WaitFor(1); });
    for (int i = 0; i < 3; ++i) pool.Post([&] { ++ran; });
    // Shutdown waits for the queue, so the only worker must be let go first.
    release.Notify();
    pool.Shutdown();
    EXPECT_EQ(ran, 3);
    std::thread::id where;
    pool.Post([&] { where = std::this_thread::get_id(); });
    // Post has run the task on this thread before returning, so reading the id needs no lock.
    EXPECT_EQ(where, std::this_thread::get_id());
}

}  // namespace
