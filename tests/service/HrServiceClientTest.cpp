#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "platform/soap/CommunicationException.h"
#include "platform/soap/SoapRuntime.h"
#include "service/HrServiceClient.h"
#include "service/ServiceTexts.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/Signal.h"
#include "tests/support/SoapReplies.h"
#include "tests/support/TestEnvironment.h"

namespace {

using namespace std::chrono_literals;
using hr::HrServiceClient;
using hr::Text;
using platform::CommunicationErrorKind;
using platform::CommunicationException;
using testsupport::CannedReply;
using testsupport::LoopbackServer;
using testsupport::RecordedRequest;
using testsupport::SoapReplies;

constexpr const char* Ns = "http://tempuri.org/";

// The operation a request names in its SOAPAction.
std::string OperationOf(const RecordedRequest& request) {
    auto action = request.SoapAction;
    auto slash = action.rfind('/');
    return action.substr(slash + 1, action.size() - slash - 2);
}

// Answers every operation with the text or boolean set for it (Operation7 with nothing).
class FakeBackOffice {
  public:
    explicit FakeBackOffice(LoopbackServer& server) {
        server.SetResponder([this](const RecordedRequest& request) {
            const auto op = OperationOf(request);
            if (op == "Operation7") return CannedReply{200, SoapReplies::Empty(Ns, op)};
            std::lock_guard lock(mutex_);
            auto it = results_.find(op);
            return CannedReply{200,
                               SoapReplies::Result(Ns, op, it == results_.end() ? Text("") : it->second)};
        });
    }
    void Set(const std::string& op, Text value) {
        std::lock_guard lock(mutex_);
        results_[op] = std::move(value);
    }

  private:
    std::mutex mutex_;
    std::map<std::string, Text> results_;
};

class HrServiceClientTest : public testing::Test {
  protected:
    std::shared_ptr<HrServiceClient> MakeClient(const platform::BasicHttpBinding& binding = {}) {
        return std::make_shared<HrServiceClient>(binding,
                                                 platform::EndpointAddress(server.Url("/HrService.svc")));
    }

    testsupport::Signal done;
    LoopbackServer server{32};
    FakeBackOffice backOffice{server};
    testsupport::TestEnvironment env;
};

// Every operation on the wire: its element, its parameters in contract order, its action,
// and its result read back with the operation's type.
struct OperationCase {
    const char* name;
    std::vector<std::string> parameters;
    std::function<void(HrServiceClient&)> start;
    Text reply;
    std::function<void(HrServiceClient&, testsupport::Signal&, std::string&)> expect;
};

template <typename TArgs>
std::function<void(HrServiceClient&, testsupport::Signal&, std::string&)> ExpectResult(
    HrServiceClient::CompletedEvent<TArgs> HrServiceClient::*event,
    decltype(std::declval<TArgs>().Result()) want) {
    return [event, want](HrServiceClient& client, testsupport::Signal& done, std::string& failure) {
        (client.*event).Subscribe([&, want](HrServiceClient& sender, const TArgs& e) {
            if (&sender != &client) failure = "wrong sender";
            if (e.Error())
                failure = "failed";
            else if (e.Result() != want)
                failure = "wrong result";
            done.Notify();
        });
    };
}

class OperationTest : public HrServiceClientTest, public testing::WithParamInterface<OperationCase> {};

TEST_P(OperationTest, SendsItsParametersInOrderAndReadsItsResult) {
    const auto& c = GetParam();
    backOffice.Set(c.name, c.reply);
    auto client = MakeClient();
    std::string failure;
    c.expect(*client, done, failure);
    c.start(*client);
    ASSERT_TRUE(done.WaitFor(1));
    EXPECT_EQ(failure, "");

    auto request = server.Requests().at(0);
    EXPECT_EQ(request.Path, "/HrService.svc");
    EXPECT_EQ(request.SoapAction, std::string("\"http://tempuri.org/IHrService/") + c.name + "\"");
    EXPECT_EQ(request.ContentType, "text/xml; charset=utf-8");
    std::string expected = std::string("<s:Body><") + c.name + " xmlns=\"http://tempuri.org/\"";
    if (c.parameters.empty()) {
        expected += "/>";
    } else {
        expected += ">";
        for (std::size_t i = 0; i < c.parameters.size(); ++i)
            expected += "<" + c.parameters[i] + ">v" + std::to_string(i + 1) + "</" + c.parameters[i] + ">";
        expected += std::string("</") + c.name + ">";
    }
    expected += "</s:Body>";
    EXPECT_NE(request.Body.find(expected), std::string::npos) << request.Body << "\nwanted " << expected;
}

using H = HrServiceClient;
INSTANTIATE_TEST_SUITE_P(
    Contract, OperationTest,
    testing::Values(OperationCase{"GetAppVersion",
                                  {},
                                  [](H& c) { c.GetAppVersionAsync(); },
                                  "{\"Version\":\"2.0\"}",
                                  ExpectResult(&H::GetAppVersionCompleted, Text("{\"Version\":\"2.0\"}"))},
                    OperationCase{"Login",
                                  {"userName", "password", "deviceId", "deviceIdAgain", "deviceModel",
                                   "systemVersion", "appVersion"},
                                  [](H& c) { c.LoginAsync("v1", "v2", "v3", "v4", "v5", "v6", "v7"); },
                                  "{\"Success\":true}",
                                  ExpectResult(&H::LoginCompleted, Text("{\"Success\":true}"))},
                    OperationCase{"ApplyDeviceBinding",
                                  {"userKey", "deviceId", "deviceIdAgain", "deviceModel", "systemVersion",
                                   "bindingText"},
                                  [](H& c) { c.ApplyDeviceBindingAsync("v1", "v2", "v3", "v4", "v5", "v6"); },
                                  "true",
                                  ExpectResult(&H::ApplyDeviceBindingCompleted, true)},
                    OperationCase{"CanResetPassword",
                                  {"deviceId", "deviceIdAgain", "userName"},
                                  [](H& c) { c.CanResetPasswordAsync("v1", "v2", "v3"); },
                                  "false",
                                  ExpectResult(&H::CanResetPasswordCompleted, false)},
                    OperationCase{"ResetPassword",
                                  {"deviceId", "deviceIdAgain", "newPassword", "userName"},
                                  [](H& c) { c.ResetPasswordAsync("v1", "v2", "v3", "v4"); },
                                  "1",
                                  ExpectResult(&H::ResetPasswordCompleted, true)},
                    OperationCase{"GetShiftSchedule",
                                  {"userKey"},
                                  [](H& c) { c.GetShiftScheduleAsync("v1"); },
                                  "[]",
                                  ExpectResult(&H::GetShiftScheduleCompleted, Text("[]"))},
                    OperationCase{"Operation7",
                                  {"arg1", "arg2", "arg3"},
                                  [](H& c) { c.Operation7Async("v1", "v2", "v3"); },
                                  std::nullopt,
                                  [](H& client, testsupport::Signal& done, std::string& failure) {
                                      client.Operation7Completed.Subscribe(
                                          [&](H&, const platform::AsyncCompletedEventArgs& e) {
                                              if (e.Error() || e.Cancelled()) failure = "failed";
                                              done.Notify();
                                          });
                                  }},
                    OperationCase{"SubmitPunch",
                                  {"userKey", "code1", "code2", "longitude", "latitude"},
                                  [](H& c) { c.SubmitPunchAsync("v1", "v2", "v3", "v4", "v5"); },
                                  "\"SUCCESS\"",
                                  ExpectResult(&H::SubmitPunchCompleted, Text("\"SUCCESS\""))},
                    OperationCase{"GetPicture",
                                  {"attachmentName"},
                                  [](H& c) { c.GetPictureAsync("v1"); },
                                  "\"iVBO\"",
                                  ExpectResult(&H::GetPictureCompleted, Text("\"iVBO\""))},
                    OperationCase{"UploadPicture",
                                  {"userKey", "attachmentName", "pictureId", "fileName", "pictureData"},
                                  [](H& c) { c.UploadPictureAsync("v1", "v2", "v3", "v4", "v5"); },
                                  "true",
                                  ExpectResult(&H::UploadPictureCompleted, true)},
                    OperationCase{"UploadHeadImage",
                                  {"personId", "imageData"},
                                  [](H& c) { c.UploadHeadImageAsync("v1", "v2"); },
                                  "false",
                                  ExpectResult(&H::UploadHeadImageCompleted, false)},
                    OperationCase{"GetHeadImage",
                                  {"personId"},
                                  [](H& c) { c.GetHeadImageAsync("v1"); },
                                  std::nullopt,
                                  ExpectResult(&H::GetHeadImageCompleted, Text())}),
    [](const testing::TestParamInfo<OperationCase>& info) { return std::string(info.param.name); });

TEST_F(HrServiceClientTest, TextsAreEscapedAndAnAbsentTextIsSentAsNil) {
    auto client = MakeClient();
    client->LoginCompleted.Subscribe([&](H&, const hr::LoginCompletedEventArgs&) { done.Notify(); });
    const std::string password = "p<a&s>s\"w'rd";
    const std::string name = "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E";  // a name in Chinese characters
    client->LoginAsync(name, password, "dev", "dev", std::nullopt, "17.0", "iOS/1.0");
    ASSERT_TRUE(done.WaitFor(1));
    const auto body = server.Requests().at(0).Body;
    EXPECT_NE(body.find("<password>p&lt;a&amp;s&gt;s\"w'rd</password>"), std::string::npos) << body;
    EXPECT_NE(body.find("<userName>" + name + "</userName>"), std::string::npos);
    EXPECT_NE(body.find("<deviceModel xsi:nil=\"true\"/>"), std::string::npos);
    EXPECT_EQ(testsupport::ElementText(body, "password"), password);
}

// A picture's text, tens of megabytes, is handed on from the start call to the request and
// sent from there: the request is built without a copy of it.
TEST_F(HrServiceClientTest, AnUploadHandsItsPictureOnWithoutCopies) {
    testsupport::RefusingPort nobody;  // no server's memory counts
    auto client = std::make_shared<HrServiceClient>(
        platform::BasicHttpBinding{},
        platform::EndpointAddress("http://127.0.0.1:" + std::to_string(nobody.Port()) + "/HrService.svc"));
    client->UploadPictureCompleted.Subscribe([this](HrServiceClient&, const auto&) { done.Notify(); });
    std::string picture(32u * 1024 * 1024, 'A');
    std::size_t copy = 0;
    {
        testsupport::PeakMemory memory;
        std::string one = picture;
        copy = memory.GrowthBytes();
        EXPECT_EQ(one.size(), picture.size());
    }
    testsupport::PeakMemory memory;
    client->UploadPictureAsync("U-1", "ATT-1", "id", "name.png", std::move(picture));
    EXPECT_LT(memory.GrowthBytes(), copy / 4) << "one copy: " << copy;
    ASSERT_TRUE(done.WaitFor(1));
}

// A text sent in a part of its own reaches the server whole, in its place.
TEST_F(HrServiceClientTest, AnUploadedPictureArrivesWhole) {
    auto client = MakeClient();
    client->UploadPictureCompleted.Subscribe([this](HrServiceClient&, const auto&) { done.Notify(); });
    std::string picture(3u * 1024 * 1024 + 1, 'A');
    for (std::size_t i = 0; i < picture.size(); i += 7) picture[i] = static_cast<char>('a' + i % 26);
    const std::string sent = picture;
    client->UploadPictureAsync("U-1", "ATT-1", "id", "name.png", std::move(picture));
    ASSERT_TRUE(done.WaitFor(1));
    const auto body = server.Requests().at(0).Body;
    EXPECT_EQ(testsupport::ElementText(body, "pictureData"), sent);
    EXPECT_EQ(testsupport::ElementText(body, "fileName"), "name.png");
}

TEST_F(HrServiceClientTest, UserStateArrivesAndIsEmptyWithoutOne) {
    auto client = MakeClient();
    std::vector<std::any> states;
    std::mutex mutex;
    client->GetShiftScheduleCompleted.Subscribe([&](H&, const hr::GetShiftScheduleCompletedEventArgs& e) {
        std::lock_guard lock(mutex);
        states.push_back(e.UserState());
        done.Notify();
    });
    client->GetShiftScheduleAsync("key", std::string("mine"));
    ASSERT_TRUE(done.WaitFor(1));
    client->GetShiftScheduleAsync("key");
    ASSERT_TRUE(done.WaitFor(2));
    std::lock_guard lock(mutex);
    EXPECT_EQ(std::any_cast<std::string>(states[0]), "mine");
    EXPECT_FALSE(states[1].has_value());
}

TEST_F(HrServiceClientTest, AFailedCallCarriesItsErrorAndResultRaisesIt) {
    server.ReplyWith(CannedReply{500, SoapReplies::Fault("s:Server", "Login is closed tonight")});
    auto client = MakeClient();
    std::optional<std::string> message;
    bool resultThrew = false;
    client->LoginCompleted.Subscribe([&](H&, const hr::LoginCompletedEventArgs& e) {
        if (e.Error()) message = "set";
        try {
            (void)e.Result();
        } catch (const CommunicationException& error) {
            resultThrew = error.Kind() == CommunicationErrorKind::Fault;
            message = error.what();
        }
        done.Notify();
    });
    client->LoginAsync("u", "p", "d", "d", "m", "s", "v");
    ASSERT_TRUE(done.WaitFor(1));
    EXPECT_TRUE(resultThrew);
    EXPECT_EQ(message, "Login is closed tonight");
}

TEST_F(HrServiceClientTest, EveryCallOfAnUnusableAddressCompletesWithAnError) {
    auto client = std::make_shared<HrServiceClient>(
        platform::BasicHttpBinding(), platform::EndpointAddress(" http://127.0.0.1/HrService.svc "));
    std::atomic<int> invalid{0};
    client->CanResetPasswordCompleted.Subscribe([&](H&, const hr::CanResetPasswordCompletedEventArgs& e) {
        try {
            (void)e.Result();
        } catch (const CommunicationException& error) {
            if (error.Kind() == CommunicationErrorKind::InvalidAddress) ++invalid;
        }
        done.Notify();
    });
    client->CanResetPasswordAsync("d", "d", "u");
    client->CanResetPasswordAsync("d", "d", "u");
    ASSERT_TRUE(done.WaitFor(2));
    EXPECT_EQ(invalid, 2);
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(HrServiceClientTest, ASubscriberAddedNTimesRunsNTimesPerCompletion) {
    auto client = MakeClient();
    std::atomic<int> runs{0};
    std::size_t expected = 0;
    for (int punch = 1; punch <= 3; ++punch) {
        // As a screen that subscribes again before every punch.
        client->SubmitPunchCompleted.Subscribe([&](H&, const hr::SubmitPunchCompletedEventArgs&) {
            ++runs;
            done.Notify();
        });
        client->SubmitPunchAsync("key", "a", "c", "1.000000", "2.000000");
        expected += punch;
        ASSERT_TRUE(done.WaitFor(expected));
    }
    EXPECT_EQ(runs, 1 + 2 + 3);
}

TEST_F(HrServiceClientTest, CompletionsWithoutSubscribersAreDropped) {
    auto client = MakeClient();
    client->GetAppVersionAsync();
    client->GetAppVersionAsync();
    ASSERT_TRUE(server.WaitForRequests(2));
    // Other operations' events stay untouched, and a later subscriber gets later completions.
    std::atomic<int> logins{0};
    client->LoginCompleted.Subscribe([&](H&, const hr::LoginCompletedEventArgs&) { ++logins; });
    client->GetAppVersionCompleted.Subscribe(
        [&](H&, const hr::GetAppVersionCompletedEventArgs&) { done.Notify(); });
    client->GetAppVersionAsync();
    ASSERT_TRUE(done.WaitFor(1));
    EXPECT_EQ(logins, 0);
}

TEST_F(HrServiceClientTest, EventsAreRaisedOnWorkerThreads) {
    auto client = MakeClient();
    std::thread::id raisedOn;
    std::atomic<bool> worker{false};
    auto engine = platform::SoapRuntime::CurrentEngine();
    client->UploadHeadImageCompleted.Subscribe([&](H&, const hr::UploadHeadImageCompletedEventArgs&) {
        raisedOn = std::this_thread::get_id();
        worker = engine->IsWorkerThread() && !engine->IsIoThread();
        done.Notify();
    });
    client->UploadHeadImageAsync("p", "iVBORw0KGgo=");
    ASSERT_TRUE(done.WaitFor(1));
    EXPECT_NE(raisedOn, std::this_thread::get_id());
    EXPECT_TRUE(worker);
}

TEST_F(HrServiceClientTest, StartCallsFromSeveralThreadsAtOnce) {
    auto client = MakeClient();
    std::atomic<int> completed{0};
    client->GetPictureCompleted.Subscribe([&](H&, const hr::GetPictureCompletedEventArgs& e) {
        if (!e.Error()) ++completed;
        done.Notify();
    });
    std::vector<std::thread> starters;
    for (int t = 0; t < 4; ++t)
        starters.emplace_back([&] {
            for (int i = 0; i < 5; ++i) client->GetPictureAsync("a" + std::to_string(i));
        });
    for (auto& thread : starters) thread.join();
    ASSERT_TRUE(done.WaitFor(20));
    EXPECT_EQ(completed, 20);
}

TEST_F(HrServiceClientTest, TheContractPairForwardsToTheChannel) {
    backOffice.Set("GetHeadImage", "\"abc\"");
    auto client = MakeClient();
    hr::IHrService& contract = *client;
    auto handle = contract.BeginGetHeadImage("person", nullptr, std::string("s"));
    EXPECT_EQ(contract.EndGetHeadImage(handle), "\"abc\"");
    EXPECT_EQ(std::any_cast<std::string>(handle->AsyncState()), "s");
    EXPECT_NE(client->Channel(), nullptr);
    EXPECT_EQ(client->Channel(), client->Channel());
}

TEST_F(HrServiceClientTest, OpenAndCloseRaiseTheirEvents) {
    auto client = MakeClient();
    std::vector<std::string> seen;
    std::mutex mutex;
    auto record = [&](const char* what) {
        return [&, what](H&, const platform::AsyncCompletedEventArgs& e) {
            std::lock_guard lock(mutex);
            seen.push_back(std::string(what) + (e.Error() ? " failed" : ""));
            done.Notify();
        };
    };
    client->OpenCompleted.Subscribe(record("open"));
    client->CloseCompleted.Subscribe(record("close"));
    client->OpenAsync();
    ASSERT_TRUE(done.WaitFor(1));
    client->CloseAsync(std::string("state"));
    ASSERT_TRUE(done.WaitFor(2));
    std::lock_guard lock(mutex);
    EXPECT_EQ(seen, (std::vector<std::string>{"open", "close"}));
    EXPECT_EQ(client->State(), platform::CommunicationState::Closed);
}

TEST_F(HrServiceClientTest, CookieContainerNeedsABindingThatKeepsCookies) {
    auto client = MakeClient();
    EXPECT_EQ(client->CookieContainer(), nullptr);
    try {
        client->SetCookieContainer(std::make_shared<platform::CookieContainer>());
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), hr::CookieContainerErrorText);
    }

    platform::BasicHttpBinding binding;
    binding.SetAllowCookies(true);
    auto withCookies = MakeClient(binding);
    ASSERT_NE(withCookies->CookieContainer(), nullptr);
    auto container = std::make_shared<platform::CookieContainer>();
    container->Add("session", "42");
    withCookies->SetCookieContainer(container);
    EXPECT_EQ(withCookies->CookieContainer(), container);
    withCookies->GetAppVersionCompleted.Subscribe(
        [&](H&, const hr::GetAppVersionCompletedEventArgs&) { done.Notify(); });
    withCookies->GetAppVersionAsync();
    ASSERT_TRUE(done.WaitFor(1));
    EXPECT_EQ(server.Requests().at(0).Headers["Cookie"], "session=42");
}

TEST(HrServiceClientConstructionTest, TheFurtherConstructors) {
    testsupport::TestEnvironment env;
    EXPECT_EQ(std::make_shared<HrServiceClient>()->Endpoint().Uri(), "http://127.0.0.1:8731/HrService.svc");
    EXPECT_EQ(std::make_shared<HrServiceClient>(platform::EndpointAddress("http://h/x"))->Endpoint().Uri(),
              "http://h/x");
    platform::BasicHttpBinding binding;
    binding.SetSendTimeout(5s);
    auto client = std::make_shared<HrServiceClient>(binding, std::string("http://h/y"));
    EXPECT_EQ(client->Endpoint().Uri(), "http://h/y");
    EXPECT_EQ(client->Binding().SendTimeout(), 5s);
    auto described = std::make_shared<HrServiceClient>(hr::IHrService::Contract(),
                                                       platform::EndpointAddress("http://h/z"));
    EXPECT_EQ(described->Description()->Operations().size(), 12u);
}

}  // namespace
