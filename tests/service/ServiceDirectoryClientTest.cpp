/*
 * Runs the directory client against a loopback HTTP server and checks both the SOAP request it
 * sends and how it hands back the reply. A test sets the canned reply first, makes the call, then
 * looks at the recorded requests or the result. The synchronous, Begin/End and event-based forms
 * are covered, along with faults and an unresolvable host.
 */
#include <gtest/gtest.h>

#include "platform/soap/CommunicationException.h"
#include "service/ServiceDirectoryClient.h"
#include "service/WireNames.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Signal.h"
#include "tests/support/SoapReplies.h"
#include "tests/support/TestEnvironment.h"

namespace {

using namespace std::chrono_literals;
using testsupport::CannedReply;
using testsupport::SoapReplies;

constexpr const char* DirectoryNs = "http://tempuri.org/";

class ServiceDirectoryClientTest : public testing::Test {
  protected:
    // Runs after both members exist: the server must have its URL, and the address is set on the
    // names of the running test environment. Clients built without an address then go to the
    // loopback server.
    ServiceDirectoryClientTest() {
        hr::WireNames::Current().SetDirectoryServiceAddress(server.Url("/Directory.asmx"));
    }
    // The op must be the operation the test calls next, since the reply is built for that name. A
    // nullopt value stands for a missing result, which differs from an empty one.
    void Reply(const std::optional<std::string>& value, const std::string& op = "GetServiceInfo") {
        server.ReplyWith(CannedReply{200, SoapReplies::Result(DirectoryNs, op, value)});
    }

    testsupport::LoopbackServer server;
    testsupport::TestEnvironment env;
};

TEST_F(ServiceDirectoryClientTest, LooksUpAServiceCodeSynchronously) {
    const std::string json = R"([{"ServiceAddress":"http://127.0.0.1:1/HrService.svc"}])";
    Reply(json);
    hr::ServiceDirectoryClient client;
    EXPECT_EQ(client.Url(), server.Url("/Directory.asmx"));
    EXPECT_EQ(client.Timeout(), 20s);
    EXPECT_EQ(client.GetServiceInfo("ACME 01", hr::WireNames::Current().DirectoryRequestTag()), json);

    auto request = server.Requests().at(0);
    EXPECT_EQ(request.Path, "/Directory.asmx");
    // The quotes are part of the SOAPAction header's value, so they belong in the expected text.
    EXPECT_EQ(request.SoapAction, "\"http://tempuri.org/GetServiceInfo\"");
    EXPECT_NE(
        request.Body.find("<GetServiceInfo xmlns=\"http://tempuri.org/\"><serviceCode>ACME 01</serviceCode>"
                          "<requestTag>IOS</requestTag></GetServiceInfo>"),
        std::string::npos)
        << request.Body;
}

TEST_F(ServiceDirectoryClientTest, AnEmptyReplyIsTheEmptyTextNotAFailure) {
    Reply("");
    EXPECT_EQ(hr::ServiceDirectoryClient().GetServiceInfo("unknown", "IOS"), "");
    // With no value in the reply the caller gets nullopt, while the empty text above stays a real
    // string.
    Reply(std::nullopt);
    EXPECT_EQ(hr::ServiceDirectoryClient().GetServiceInfo("unknown", "IOS"), std::nullopt);
}

TEST_F(ServiceDirectoryClientTest, FailuresReachTheCaller) {
    server.ReplyWith(CannedReply{500, SoapReplies::Fault("soap:Server", "Directory offline")});
    hr::ServiceDirectoryClient client;
    EXPECT_THROW(client.GetServiceInfo("c", "IOS"), platform::CommunicationException);
    // A DNS label holds at most 63 characters and this one has 64, under the reserved .invalid
    // domain, so the lookup cannot succeed.
    client.SetUrl("http://" + std::string(64, 'd') + ".invalid/Directory.asmx");
    try {
        client.GetServiceInfo("c", "IOS");
        // Reached only if the call returns normally; without it a missing exception would pass
        // unnoticed.
        ADD_FAILURE();
    } catch (const platform::CommunicationException& e) {
        EXPECT_EQ(e.Kind(), platform::CommunicationErrorKind::HostNotFound);
    }
}

TEST_F(ServiceDirectoryClientTest, TheOtherOperationsAndTheGivenAddress) {
    hr::ServiceDirectoryClient client(server.Url("/other.asmx"));
    Reply("one", "DirectoryOperation1");
    EXPECT_EQ(client.DirectoryOperation1("a", "b"), "one");
    Reply("two", "DirectoryOperation2");
    EXPECT_EQ(client.DirectoryOperation2("a", "b"), "two");
    // Requests are kept in the order they arrived, so index 0 is DirectoryOperation1 and index 1
    // is DirectoryOperation2.
    auto requests = server.Requests();
    EXPECT_EQ(requests[0].Path, "/other.asmx");
    EXPECT_EQ(requests[0].SoapAction, "\"http://tempuri.org/DirectoryOperation1\"");
    EXPECT_NE(requests[1].Body.find(
                  "<DirectoryOperation2 xmlns=\"http://tempuri.org/\"><arg1>a</arg1><arg2>b</arg2>"),
              std::string::npos);
}

TEST_F(ServiceDirectoryClientTest, BeginEndAndEventBasedForms) {
    Reply("[]");
    auto client = std::make_shared<hr::ServiceDirectoryClient>();
    auto handle = client->BeginGetServiceInfo("c", "IOS", nullptr, {});
    EXPECT_EQ(client->EndGetServiceInfo(handle), "[]");

    testsupport::Signal done;
    std::mutex mutex;
    std::vector<std::string> results;
    std::thread::id raisedOn;
    // Generic in its second parameter so that one handler serves three events. It runs on another
    // thread, hence the lock around the shared results.
    auto collect = [&](hr::ServiceDirectoryClient& sender, const auto& e) {
        std::lock_guard lock(mutex);
        EXPECT_EQ(&sender, client.get());
        // Builds "result/state", such as "[]/s1", or "x/-" when no state was passed. The cast
        // needs the state to hold exactly a std::string, which is why the calls below construct
        // one.
        results.push_back(e.Result().value_or("<absent>") + "/" +
                          (e.UserState().has_value() ? std::any_cast<std::string>(e.UserState()) : "-"));
        raisedOn = std::this_thread::get_id();
        done.Notify();
    };
    client->GetServiceInfoCompleted.Subscribe(collect);
    client->DirectoryOperation1Completed.Subscribe(collect);
    client->DirectoryOperation2Completed.Subscribe(collect);
    client->GetServiceInfoAsync("c", "IOS", std::string("s1"));
    // The count is cumulative over the three calls. Waiting before the next Reply() keeps the
    // canned answer from changing under a running call and fixes the order of the results.
    ASSERT_TRUE(done.WaitFor(1));
    Reply("x", "DirectoryOperation1");
    client->DirectoryOperation1Async("a", "b");
    ASSERT_TRUE(done.WaitFor(2));
    Reply("y", "DirectoryOperation2");
    client->DirectoryOperation2Async("a", "b", std::string("s3"));
    ASSERT_TRUE(done.WaitFor(3));
    std::lock_guard lock(mutex);
    EXPECT_EQ(results, (std::vector<std::string>{"[]/s1", "x/-", "y/s3"}));
    EXPECT_NE(raisedOn, std::this_thread::get_id());
}

}  // namespace
