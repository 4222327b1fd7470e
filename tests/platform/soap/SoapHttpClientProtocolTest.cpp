/*
 * Drives a by-name SOAP client against a loopback HTTP server and checks what its caller gets from
 * the blocking, begin/end and event-based forms of the same call. A test prepares the server's
 * answer, points the client at an address, calls Echo and compares the text or the kind of
 * failure. Blocking calls report failure by throwing, which KindThrown turns into a comparable
 * value. The event-based form carries the failure in its event arguments, which Outcomes collects
 * from the worker thread. Tests that need the platform's loop or workers create a TestEnvironment;
 * the others run without one.
 */
#include <gtest/gtest.h>

#include "platform/core/Console.h"
#include "platform/soap/CommunicationException.h"
#include "platform/soap/SoapHttpClientProtocol.h"
#include "platform/soap/SoapRuntime.h"
#include "tests/platform/soap/SoapTestSupport.h"
#include "tests/platform/soap/TestServiceClient.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/SoapReplies.h"
#include "tests/support/TestEnvironment.h"

namespace {

using namespace std::chrono_literals;
using platform::CommunicationErrorKind;
using platform::CommunicationException;
using testsupport::CannedReply;
using testsupport::LoopbackServer;
using testsupport::SoapReplies;

// A by-name client as a generated web-service proxy would be.
class EchoProtocolClient : public platform::SoapHttpClientProtocol {
  public:
    // The contract is one object shared by all these clients, so the address is set per client.
    // Calls then go to the test's own server and not to the address written in the contract.
    explicit EchoProtocolClient(const std::string& url)
        : SoapHttpClientProtocol(soaptest::ITestService::Contract()) {
        SetUrl(url);
    }
    // Arguments travel by position: a fills the contract's "first" parameter and b fills "second".
    // The reply's single result is element 0, and an empty optional stands for a nil result.
    std::optional<std::string> Echo(const std::string& a, const std::string& b) {
        return platform::SoapValueAsText(Invoke("Echo", {a, b}).at(0));
    }
    std::shared_ptr<platform::IAsyncResult> BeginEcho(const std::string& a, const std::string& b,
                                                      const platform::AsyncCallback& callback,
                                                      const std::any& state) {
        return BeginInvoke("Echo", {a, b}, callback, state);
    }
    // Takes the handle that BeginEcho returned and unpacks the result exactly as Echo does, so
    // both forms can be compared with the same expected text.
    std::optional<std::string> EndEcho(const std::shared_ptr<platform::IAsyncResult>& result) {
        return platform::SoapValueAsText(EndInvoke(result).at(0));
    }
    void EchoAsync(const std::string& a, const std::string& b,
                   const platform::OperationCompletedCallback& callback, std::any state = {}) {
        InvokeAsync("Echo", {a, b}, callback, state);
    }
};

// Builds the reply from the request's own "first" element. A fixed reply would hide an argument
// that was lost, swapped or badly escaped on the way out.
CannedReply EchoFirstRequest(const testsupport::RecordedRequest& request) {
    return CannedReply{
        200, SoapReplies::Result(soaptest::Ns, "Echo", testsupport::ElementText(request.Body, "first"))};
}

// Runs the call and returns the kind of the CommunicationException it throws. Another exception
// type is not caught here and fails the test by escaping. When nothing is thrown, the recorded
// failure is what counts; Transport is returned only because a value is needed.
CommunicationErrorKind KindThrown(const std::function<void()>& call) {
    try {
        call();
    } catch (const CommunicationException& e) {
        return e.Kind();
    }
    ADD_FAILURE() << "nothing thrown";
    return CommunicationErrorKind::Transport;
}

TEST(SoapHttpClientProtocolTest, InvokeRunsOnTheCallersThreadWithoutAnyEngine) {
    LoopbackServer server;
    server.SetResponder(EchoFirstRequest);
    // The premise of the test: with an engine already present, the calls below would not show that
    // the blocking form works without one.
    ASSERT_EQ(platform::SoapRuntime::CurrentEngine(), nullptr);
    EchoProtocolClient client(server.Url("/Directory.asmx"));
    // The angle brackets must be escaped in the request and again in the reply, then decoded each
    // time, or the text would come back changed or break the XML.
    EXPECT_EQ(client.Echo("code<1>", "IOS"), "code<1>");
    EXPECT_EQ(client.Echo("again", "IOS"), "again");
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Path, "/Directory.asmx");
    // The quotes belong to the header value. Between them stands the action from the contract: the
    // namespace followed by "ITestService/Echo".
    EXPECT_EQ(requests[0].SoapAction, "\"http://example.test/svc/ITestService/Echo\"");
    EXPECT_EQ(requests[0].RemotePort, requests[1].RemotePort);  // the connection is kept
}

TEST(SoapHttpClientProtocolTest, EmptyAndNilResultsStayApart) {
    LoopbackServer server;
    EchoProtocolClient client(server.Url());
    server.ReplyWith(CannedReply{200, SoapReplies::Result(soaptest::Ns, "Echo", "")});
    EXPECT_EQ(client.Echo("a", "b"), "");
    // Passing nullopt makes a nil result, which must arrive as an empty optional. The case above
    // sends an empty text, which must arrive as "" and not as a missing value.
    server.ReplyWith(CannedReply{200, SoapReplies::Result(soaptest::Ns, "Echo", std::nullopt)});
    EXPECT_EQ(client.Echo("a", "b"), std::nullopt);
}

TEST(SoapHttpClientProtocolTest, FailuresAreThrownToTheCaller) {
    LoopbackServer server;
    testsupport::RefusingPort refusing;
    EchoProtocolClient client("http://127.0.0.1:" + std::to_string(refusing.Port()) + "/x");
    EXPECT_EQ(KindThrown([&] { client.Echo("a", "b"); }), CommunicationErrorKind::ConnectionFailed);

    // A relative address has no scheme or host to connect to, so it is reported as an address
    // error rather than a failed connection. The same client is used throughout, which also shows
    // that a failure leaves it usable and that SetUrl applies to the next call.
    client.SetUrl("Directory.asmx");
    EXPECT_EQ(KindThrown([&] { client.Echo("a", "b"); }), CommunicationErrorKind::InvalidAddress);

    client.SetUrl(server.Url());
    server.ReplyWith(CannedReply{500, SoapReplies::Fault("soap:Server", "No such code")});
    try {
        client.Echo("a", "b");
        ADD_FAILURE();
    } catch (const CommunicationException& e) {
        // The fault's own text becomes the exception message, even though it arrives with HTTP
        // status 500.
        EXPECT_STREQ(e.what(), "No such code");
    }
}

// A synchronous call that fails says so on the console too, once, naming the call and the
// cause but none of what the server wrote.
TEST(SoapHttpClientProtocolTest, AFailedCallWritesOneConsoleLine) {
    LoopbackServer server;
    testsupport::RefusingPort refusing;
    std::vector<std::string> lines;
    // The observer holds a reference to lines, so it has to be removed before this test returns
    // and lines is destroyed.
    platform::Console::SetObserver([&](const std::string& line) { lines.push_back(line); });
    EchoProtocolClient client("http://127.0.0.1:" + std::to_string(refusing.Port()) + "/x");
    EXPECT_EQ(KindThrown([&] { client.Echo("a", "b"); }), CommunicationErrorKind::ConnectionFailed);
    client.SetUrl(server.Url());
    server.ReplyWith(CannedReply{500, SoapReplies::Fault("soap:Server", "No such code")});
    EXPECT_EQ(KindThrown([&] { client.Echo("a", "b"); }), CommunicationErrorKind::Fault);
    // Status 200 alone does not make a reply good: a JSON body is not XML and counts as malformed.
    server.ReplyWith(CannedReply{200, "[{}]", "application/json"});
    EXPECT_EQ(KindThrown([&] { client.Echo("a", "b"); }), CommunicationErrorKind::MalformedReply);
    server.HoldReplies(true);
    client.SetTimeout(300ms);
    EXPECT_EQ(KindThrown([&] { client.Echo("a", "b"); }), CommunicationErrorKind::Timeout);
    platform::Console::SetObserver({});
    ASSERT_EQ(lines.size(), 4u) << testing::PrintToString(lines);
    const char* said[] = {"Could not connect to the service",
                          "the service answered with a SOAP fault (HTTP status 500)",
                          "The reply is not well-formed XML", "The service did not answer in time"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(lines[i].starts_with(std::string("The service call Echo failed: "))) << lines[i];
        EXPECT_NE(lines[i].find(said[i]), std::string::npos) << lines[i];
        EXPECT_EQ(lines[i].find("No such code"), std::string::npos) << lines[i];
    }
    server.HoldReplies(false);
    server.Release();
}

TEST(SoapHttpClientProtocolTest, TimeoutBoundsTheWholeExchange) {
    LoopbackServer server;
    EXPECT_EQ(EchoProtocolClient(server.Url()).Timeout(), 20s);
    server.HoldReplies(true);
    EchoProtocolClient client(server.Url());
    client.SetTimeout(300ms);
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(KindThrown([&] { client.Echo("a", "b"); }), CommunicationErrorKind::Timeout);
    // The bound leaves room for a slow machine yet lies well under the 20 s default, so it fails
    // if the 300 ms setting is ignored.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

// A synchronous call on the main thread of a platform whose loop has stopped (the program ends)
// has nobody to answer: it is given up instead of held to its time-out.
TEST(SoapHttpClientProtocolTest, ACallOnTheMainThreadOfAStoppedLoopIsGivenUp) {
    testsupport::TestEnvironment test;
    LoopbackServer server;
    server.HoldReplies(true);
    EchoProtocolClient client(server.Url());
    // Far longer than the test should take. If the stopped loop were not noticed, the call would
    // end as Timeout after two minutes instead of Aborted.
    client.SetTimeout(120s);
    test.Loop().Stop();
    EXPECT_EQ(KindThrown([&] { client.Echo("a", "b"); }), CommunicationErrorKind::Aborted);
    server.HoldReplies(false);
    server.Release();
}

TEST(SoapHttpClientProtocolTest, BeginEndAndEventBasedFormsCompleteOnWorkers) {
    LoopbackServer server;
    testsupport::TestEnvironment env;
    server.SetResponder(EchoFirstRequest);
    auto client = std::make_shared<EchoProtocolClient>(server.Url());

    testsupport::Signal called;
    auto handle = client->BeginEcho("begun", "x", [&](const auto&) { called.Notify(); }, {});
    // Called without waiting for the callback first, so EndEcho itself has to wait for the reply.
    EXPECT_EQ(client->EndEcho(handle), "begun");
    // The callback refers to the local signal, so the test waits for it to run before moving on.
    EXPECT_TRUE(called.WaitFor(1));

    soaptest::Outcomes outcomes;
    client->EchoAsync(
        "evented", "x", [&](const platform::InvokeAsyncCompletedEventArgs& e) { outcomes.Add(e); },
        std::string("state"));
    ASSERT_TRUE(outcomes.WaitFor(1));
    auto outcome = outcomes.First();
    // Add records the id of the thread it runs on; a different id proves that the callback did not
    // run on the caller's thread.
    EXPECT_NE(outcome.thread, std::this_thread::get_id());
    EXPECT_EQ(outcome.results, platform::ObjectArray{std::string("evented")});
    EXPECT_EQ(std::any_cast<std::string>(outcome.state), "state");

    // A bad address does not throw out of EchoAsync; it arrives as the error of a completion. The
    // first outcome is still in the list, so the test waits for two and reads index 1.
    client->SetUrl("nowhere");
    client->EchoAsync("x", "y", [&](const platform::InvokeAsyncCompletedEventArgs& e) { outcomes.Add(e); });
    ASSERT_TRUE(outcomes.WaitFor(2));
    EXPECT_EQ(soaptest::KindOf(outcomes.List()[1].error), CommunicationErrorKind::InvalidAddress);
}

}  // namespace
