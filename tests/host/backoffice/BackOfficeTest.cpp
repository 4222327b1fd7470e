/*
 * Tests the back office over real HTTP: SOAP envelopes go to a loopback port, and replies are
 * compared down to status, element names and fault codes. The fixture starts an office and a
 * poster for each test, which then seeds accounts, shifts or pictures through office.Data() and
 * calls operations. Hooks and holds step in ahead of the built-in answers, and the office logs
 * incoming requests for later inspection. The last test carries saved state into a second office,
 * which is given the same accounts before the state is restored.
 */
#include <gtest/gtest.h>

#include <future>
#include <nlohmann/json.hpp>
#include <thread>

#include "host/backoffice/BackOffice.h"
#include "host/backoffice/BackOfficeTexts.h"
#include "tests/host/backoffice/SoapPoster.h"

using backofficetest::Parameters;
using backofficetest::PostedReply;
using backofficetest::SoapPoster;
using host::SoapReply;
using host::SoapService;
using host::UserAccount;

namespace {

constexpr auto Hr = SoapService::HrService;
constexpr auto Directory = SoapService::Directory;

// The order of the first two entries matters: the login test labels its cases from parameters[0]
// and parameters[1]. The device id is sent twice, under both names, so one argument sets both.
Parameters LoginParameters(const std::string& user, const std::string& password,
                           const std::string& device = "dev-1") {
    return {{"userName", user},        {"password", password},      {"deviceId", device},
            {"deviceIdAgain", device}, {"deviceModel", "iPhone 6"}, {"systemVersion", "8.1"},
            {"appVersion", "iOS/1.0"}};
}

// The person id is derived from the key, so "K1" gives "P-K1". The outcome keeps its default, with
// which a matching password signs in; tests that need a refusal or a device binding change it
// afterwards.
UserAccount User(std::string name, std::string password, std::string key) {
    UserAccount user;
    user.userName = std::move(name);
    user.password = std::move(password);
    user.userKey = std::move(key);
    user.personId = "P-" + user.userKey;
    return user;
}

class BackOfficeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The port is asked for after Start, as it is known only while the office runs: after Stop
        // it reads 0.
        office.Start();
        poster = std::make_unique<SoapPoster>(office.Port());
    }

    PostedReply Call(SoapService service, const std::string& operation, const Parameters& parameters = {}) {
        return poster->Call(service, operation, parameters);
    }

    // The login record is JSON text inside the SOAP result, so it is unwrapped twice. A refused
    // login also has status 200 and tells its outcome in the record. Text that is not JSON makes
    // parse throw, which fails the test.
    nlohmann::json LoginJson(const Parameters& parameters) {
        auto reply = Call(Hr, "Login", parameters);
        EXPECT_EQ(reply.status, 200);
        return nlohmann::json::parse(reply.result);
    }

    // Declared before the poster, so at the end of a test the poster is destroyed first and the
    // office it talks to last.
    host::BackOffice office;
    std::unique_ptr<SoapPoster> poster;
};

TEST_F(BackOfficeTest, ServesBothServicesOnOneLoopbackPort) {
    auto port = std::to_string(office.Port());
    EXPECT_GT(office.Port(), 0);
    EXPECT_EQ(office.ServiceAddress(), "http://127.0.0.1:" + port + "/HrService.svc");
    EXPECT_EQ(office.DirectoryAddress(), "http://127.0.0.1:" + port + "/Directory.asmx");
    EXPECT_EQ(office.WebBaseAddress(), "http://127.0.0.1:" + port + "/web/");
    // Stop is called in the middle of the test to show that the office gives up its port: the
    // number goes from a positive one to 0.
    office.Stop();
    EXPECT_FALSE(office.IsRunning());
    EXPECT_EQ(office.Port(), 0);
}

TEST_F(BackOfficeTest, AnswersEachOperationFromItsData) {
    auto& data = office.Data();
    // The second shift has no start time. It has to come back as an empty string in its JSON
    // object, not as a missing member or null.
    data.SetShifts("K1", {{"2026-01-02", "09:00", "18:00"}, {"2026-01-03", "", "17:00"}});
    // The reply belongs to the pair of codes. A with C answers SUCCESS, while A with B was not set
    // up and gets the text for unknown codes, still as a normal result.
    data.SetPunchReply("A", "C", "SUCCESS");
    data.SetPicture("att-1", "QUJD");
    data.SetHeadImage("P1", "SEVBRA==");
    host::ServiceInfo info;
    info.serviceAddress = "http://svc/";
    info.latestVersion = "2.0";
    info.forceUpdate = "1";
    info.downloadAddress = "http://dl/";
    info.webBaseAddress = "http://web/";
    data.SetServiceInfo("ACME", {info});
    auto erin = User("erin", "pw", "K5");
    erin.canResetPassword = true;
    data.AddUser(erin);

    struct Case {
        SoapService service;
        std::string operation;
        Parameters parameters;
        std::string result;
    };
    // Missing data is no fault here: an unknown user has the shift list [], an unknown picture is
    // an empty JSON string, and an unknown service code gives an empty result. Text results of the
    // HR service are JSON, so the quotes belong to the expected value.
    const Case cases[] = {
        {Hr, "GetAppVersion", {}, "{}"},
        {Hr,
         "GetShiftSchedule",
         {{"userKey", "K1"}},
         R"([{"Date":"2026-01-02","StartTime":"09:00","EndTime":"18:00"},)"
         R"({"Date":"2026-01-03","StartTime":"","EndTime":"17:00"}])"},
        {Hr, "GetShiftSchedule", {{"userKey", "nobody"}}, "[]"},
        {Hr,
         "SubmitPunch",
         {{"userKey", "K1"}, {"code1", "A"}, {"code2", "C"}, {"longitude", "116.42"}, {"latitude", "39.9"}},
         R"("SUCCESS")"},
        {Hr,
         "SubmitPunch",
         {{"userKey", "K1"}, {"code1", "A"}, {"code2", "B"}, {"longitude", "1"}, {"latitude", "2"}},
         nlohmann::json(std::string(host::UnknownPunchCodeText)).dump()},
        {Hr, "GetPicture", {{"attachmentName", "att-1"}}, R"("QUJD")"},
        {Hr, "GetPicture", {{"attachmentName", "missing"}}, R"("")"},
        {Hr, "GetHeadImage", {{"personId", "P1"}}, R"("SEVBRA==")"},
        {Hr, "CanResetPassword", {{"deviceId", "d"}, {"deviceIdAgain", "d"}, {"userName", "erin"}}, "true"},
        {Hr,
         "CanResetPassword",
         {{"deviceId", "d"}, {"deviceIdAgain", "d"}, {"userName", "nobody"}},
         "false"},
        {Hr,
         "UploadPicture",
         {{"userKey", "K1"},
          {"attachmentName", "a"},
          {"pictureId", "g"},
          {"fileName", "f.png"},
          {"pictureData", "QQ=="}},
         "true"},
        {Directory,
         "GetServiceInfo",
         {{"serviceCode", "ACME"}, {"requestTag", "IOS"}},
         R"([{"ServiceAddress":"http://svc/","LatestVersion":"2.0","ForceUpdate":"1",)"
         R"("DownloadAddress":"http://dl/","WebBaseAddress":"http://web/"}])"},
        {Directory, "GetServiceInfo", {{"serviceCode", "OTHER"}, {"requestTag", "IOS"}}, ""},
        {Directory, "DirectoryOperation1", {{"arg1", "x"}, {"arg2", "y"}}, ""},
    };
    for (const auto& c : cases) {
        // The first parameter tells apart cases that share an operation. Its value is optional and
        // is dereferenced, so a case added here needs a value in its first parameter.
        SCOPED_TRACE(c.operation + " " + (c.parameters.empty() ? "" : *c.parameters.front().second));
        auto reply = Call(c.service, c.operation, c.parameters);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.contentType, "text/xml; charset=utf-8");
        // The response element is the operation's name with Response appended, for example
        // GetPictureResponse, for both services.
        EXPECT_EQ(reply.responseElement, c.operation + "Response");
        EXPECT_EQ(reply.responseNamespace, "http://tempuri.org/");
        EXPECT_TRUE(reply.hasResult);
        EXPECT_FALSE(reply.nil);
        EXPECT_EQ(reply.result, c.result);
    }
}

TEST_F(BackOfficeTest, Operation7RepliesWithAnEmptyResponse) {
    auto reply = Call(Hr, "Operation7", {{"arg1", "a"}, {"arg2", "b"}, {"arg3", "c"}});
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.responseElement, "Operation7Response");
    // No result element at all, which is different from the empty result that DirectoryOperation1
    // gives and from a nil one.
    EXPECT_FALSE(reply.hasResult);
}

// Covers the outcomes an account can be set to, then wrong credentials. They differ in the Status
// text and in whether BindingMode is present, while the HTTP status stays the same.
TEST_F(BackOfficeTest, LoginAnswersEachOutcome) {
    auto signIn = User("sam", "pw", "K1");
    signIn.displayName = "Sam";
    signIn.status = "Welcome";
    // The six values become Field1 to Field6 of the Profile object in this order, so "f" is
    // expected in Field6.
    signIn.profile = std::array<std::string, 6>{"a", "b", "c", "d", "e", "f"};
    signIn.functions = {{"F0001", "Schedule"}};
    auto refused = User("rita", "pw", "K2");
    refused.outcome = host::LoginOutcome::Refused;
    refused.status = "Account locked";
    auto plain = User("bo", "pw", "K3");
    plain.outcome = host::LoginOutcome::BindDevice;
    auto input = User("cy", "pw", "K4");
    input.outcome = host::LoginOutcome::BindDeviceWithInput;
    for (const auto& user : {signIn, refused, plain, input}) office.Data().AddUser(user);

    auto record = LoginJson(LoginParameters("sam", "pw"));
    std::vector<std::string> members;
    // A nlohmann::json object iterates its members in sorted order, so the expected names are
    // alphabetical and say nothing about their order in the reply. The exact list also catches a
    // member that is added or dropped.
    for (const auto& [name, value] : record.items()) members.push_back(name);
    EXPECT_EQ(members, (std::vector<std::string>{"BindingMode", "DisplayName", "Functions", "InfoPart1",
                                                 "InfoPart2", "InfoPart3", "PersonId", "Profile", "Spare1",
                                                 "Spare2", "Spare3", "Status", "Success", "UserKey"}));
    EXPECT_EQ(record["Success"], true);
    EXPECT_EQ(record["UserKey"], "K1");
    EXPECT_EQ(record["PersonId"], "P-K1");
    EXPECT_EQ(record["DisplayName"], "Sam");
    EXPECT_EQ(record["Profile"]["Field6"], "f");
    EXPECT_EQ(record["Functions"], nlohmann::json::parse(R"([{"FeatureCode":"F0001","Title":"Schedule"}])"));

    struct Case {
        Parameters parameters;
        std::string status;
        std::string bindingMode;  // "-" when the member is absent
    };
    const std::string unknown(host::UnknownUserText);
    // Binding without input gives mode "0" and with input "1". Names and passwords are compared
    // exactly: "SAM" and "pw " fail just as a wrong password does, and all three give the text for
    // an unknown user.
    const Case cases[] = {
        {LoginParameters("rita", "pw"), "Account locked", "-"},
        {LoginParameters("bo", "pw"), "UNBOUND", "0"},
        {LoginParameters("cy", "pw"), "UNBOUND", "1"},
        {LoginParameters("sam", "wrong"), unknown, "-"},
        {LoginParameters("SAM", "pw"), unknown, "-"},
        {LoginParameters("sam", "pw "), unknown, "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.parameters[0].second + "/" + *c.parameters[1].second);
        auto reply = LoginJson(c.parameters);
        EXPECT_EQ(reply["Success"], false);
        EXPECT_EQ(reply["Status"], c.status);
        // Looked up with contains first, because a successful record carries BindingMode while
        // refused ones leave it out. The dash stands in for the missing member, so both cases fit
        // one comparison.
        EXPECT_EQ(reply.contains("BindingMode") ? reply["BindingMode"].get<std::string>() : "-",
                  c.bindingMode);
    }
    // A login that asks for binding still returns the user key. The device needs it for
    // ApplyDeviceBinding, which identifies the account by key and not by name.
    EXPECT_EQ(LoginJson(LoginParameters("bo", "pw"))["UserKey"], "K3");
}

TEST_F(BackOfficeTest, AcceptedBindingLetsThatDeviceSignIn) {
    auto plain = User("bo", "pw", "K3");
    plain.outcome = host::LoginOutcome::BindDevice;
    auto stubborn = User("cy", "pw", "K4");
    stubborn.outcome = host::LoginOutcome::BindDeviceWithInput;
    // This account is told to turn binding down, so the same call returns false and the next login
    // still says UNBOUND.
    stubborn.bindingAccepted = false;
    office.Data().AddUser(plain);
    office.Data().AddUser(stubborn);
    auto bind = [&](const std::string& key, const std::string& device) {
        return Call(Hr, "ApplyDeviceBinding",
                    {{"userKey", key},
                     {"deviceId", device},
                     {"deviceIdAgain", device},
                     {"deviceModel", "m"},
                     {"systemVersion", "8.1"},
                     {"bindingText", "1234"}})
            .result;
    };

    // The binding holds for a pair of account and device: after dev-1 is bound, the same account
    // is still UNBOUND on dev-2. An unknown key gives false and not a fault.
    EXPECT_EQ(bind("K3", "dev-1"), "true");
    EXPECT_EQ(LoginJson(LoginParameters("bo", "pw", "dev-1"))["Success"], true);
    EXPECT_EQ(LoginJson(LoginParameters("bo", "pw", "dev-2"))["Status"], "UNBOUND");
    EXPECT_EQ(bind("K4", "dev-1"), "false");
    EXPECT_EQ(LoginJson(LoginParameters("cy", "pw", "dev-1"))["Status"], "UNBOUND");
    EXPECT_EQ(bind("nobody", "dev-1"), "false");
}

TEST_F(BackOfficeTest, ResetPasswordChangesThePasswordOnlyWhenAllowed) {
    // Two separate switches decide a reset. Erin is allowed and succeeds, Fay is allowed but her
    // reset is turned down, and Gus keeps the default, which does not allow one.
    auto allowed = User("erin", "old", "K1");
    allowed.canResetPassword = true;
    auto refusedReset = User("fay", "old", "K2");
    refusedReset.canResetPassword = true;
    refusedReset.resetAccepted = false;
    auto notAllowed = User("gus", "old", "K3");
    for (const auto& user : {allowed, refusedReset, notAllowed}) office.Data().AddUser(user);
    auto reset = [&](const std::string& user) {
        return Call(Hr, "ResetPassword",
                    {{"deviceId", "d"}, {"deviceIdAgain", "d"}, {"newPassword", "new"}, {"userName", user}})
            .result;
    };

    EXPECT_EQ(reset("erin"), "true");
    EXPECT_EQ(LoginJson(LoginParameters("erin", "new"))["Success"], true);
    // The old password has to stop working; a reset that merely added the new one would pass the
    // line above.
    EXPECT_EQ(LoginJson(LoginParameters("erin", "old"))["Success"], false);
    for (const auto* name : {"fay", "gus", "nobody"}) {
        EXPECT_EQ(reset(name), "false") << name;
    }
    // Looks into the data directly, because a false reply alone would not show whether the
    // password had been changed all the same.
    EXPECT_EQ(office.Data().FindUser("fay")->password, "old");
    EXPECT_EQ(office.Data().FindUser("gus")->password, "old");
}

TEST_F(BackOfficeTest, AcceptedHeadImageIsServedAfterwards) {
    auto upload = [&](const std::string& data) {
        return Call(Hr, "UploadHeadImage", {{"personId", "P7"}, {"imageData", data}}).result;
    };
    EXPECT_EQ(upload("AAAA"), "true");
    EXPECT_EQ(Call(Hr, "GetHeadImage", {{"personId", "P7"}}).result, R"("AAAA")");
    // From here on uploads are turned down. The first image must survive the refused one: the
    // stored value stays AAAA after BBBB was sent.
    office.Data().SetHeadImageUploadsAccepted(false);
    EXPECT_EQ(upload("BBBB"), "false");
    EXPECT_EQ(office.Data().HeadImage("P7"), "AAAA");
}

// Goes through the kinds of reply a hook can give. A hook set for the same operation replaces the
// one before it, so the rounds need no clearing in between.
TEST_F(BackOfficeTest, HooksReplaceTheBuiltInReply) {
    struct Case {
        SoapReply reply;
        int status;
        bool nil;
        std::string result;
        std::string faultString;
    };
    // Default hands the request back to the built-in answer, which is [] because no shifts were
    // stored. A fault travels with status 500 and its text, while nil is a successful reply
    // without a value.
    const Case cases[] = {
        {SoapReply::Nil(), 200, true, "", ""},
        {SoapReply::Text("{\"Success\":true}"), 200, false, "{\"Success\":true}", ""},
        {SoapReply::Boolean(true), 200, false, "true", ""},
        {SoapReply::Fault("database down"), 500, false, "", "database down"},
        {SoapReply::Default(), 200, false, "[]", ""},
        {SoapReply::Default().After(std::chrono::milliseconds(1)), 200, false, "[]", ""},
    };
    for (const auto& c : cases) {
        // The hook holds a reference to this round's case. That works because the call below
        // finishes within the round, and the next round sets a new hook before it calls again.
        office.SetHook(Hr, "GetShiftSchedule", [&](const host::SoapRequest&) { return c.reply; });
        auto reply = Call(Hr, "GetShiftSchedule", {{"userKey", "K1"}});
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.nil, c.nil);
        EXPECT_EQ(reply.result, c.result);
        EXPECT_EQ(reply.faultString, c.faultString);
    }

    // Here the text is the whole HTTP body, with no SOAP envelope around it, so the test reads
    // body and not result.
    office.SetHook(Hr, "GetShiftSchedule",
                   [](const host::SoapRequest&) { return SoapReply::HttpStatus(503, "busy"); });
    auto unavailable = Call(Hr, "GetShiftSchedule", {{"userKey", "K1"}});
    EXPECT_EQ(unavailable.status, 503);
    EXPECT_EQ(unavailable.body, "busy");

    // Raw sends its text unwrapped with status 200, which lets a client meet a reply that claims
    // success but cannot be parsed.
    office.SetHook(Hr, "GetShiftSchedule",
                   [](const host::SoapRequest&) { return SoapReply::Raw("<broken"); });
    auto raw = Call(Hr, "GetShiftSchedule", {{"userKey", "K1"}});
    EXPECT_EQ(raw.status, 200);
    EXPECT_EQ(raw.body, "<broken");

    // An exception in a hook does not bring the office down. It becomes a server fault that
    // carries the exception's message, here with the user key taken from the request.
    office.SetHook(Hr, "GetShiftSchedule", [](const host::SoapRequest& request) -> SoapReply {
        throw std::runtime_error("no shifts for " + request.Value("userKey"));
    });
    auto thrown = Call(Hr, "GetShiftSchedule", {{"userKey", "K1"}});
    EXPECT_EQ(thrown.status, 500);
    EXPECT_EQ(thrown.faultCode, "s:Server");
    EXPECT_EQ(thrown.faultString, "no shifts for K1");

    office.ClearHook(Hr, "GetShiftSchedule");
    EXPECT_EQ(Call(Hr, "GetShiftSchedule", {{"userKey", "K1"}}).result, "[]");
}

// An operation the office does not know is blamed on the caller with a client fault that names it.
// A hook is enough to make the same operation answer, without any built-in support.
TEST_F(BackOfficeTest, UnknownOperationIsAFaultUnlessHooked) {
    auto reply = Call(Hr, "Operation13", {{"arg1", "x"}});
    EXPECT_EQ(reply.status, 500);
    EXPECT_EQ(reply.faultCode, "s:Client");
    EXPECT_NE(reply.faultString.find("Operation13"), std::string::npos);

    office.SetHook(Hr, "Operation13", [](const host::SoapRequest&) { return SoapReply::Text("ok"); });
    EXPECT_EQ(Call(Hr, "Operation13", {{"arg1", "x"}}).result, "ok");
}

TEST_F(BackOfficeTest, RejectsWhatARealServiceWouldReject) {
    // A well-formed request and its matching action serve as the base. Most cases below spoil one
    // part of it, so the expected error can be traced to that part.
    auto login = SoapPoster::Envelope("http://tempuri.org/", "Login", LoginParameters("sam", "pw"));
    auto action = SoapPoster::DefaultAction(Hr, "Login");
    struct Case {
        std::string name;
        std::string body;
        std::string soapAction;
        std::string contentType;
        int status;
        std::string faultCode;
    };
    // Three levels of refusal: bodies that are no usable envelope get 400 without a fault code, a
    // wrong media type gets 415, and readable envelopes with a wrong version, action, namespace or
    // parameter get 500 with a fault code.
    const Case cases[] = {
        {"not XML", "<soap:Envelope", action, "text/xml; charset=utf-8", 400, ""},
        {"not an envelope", "<Login/>", action, "text/xml; charset=utf-8", 400, ""},
        {"empty body",
         R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body/></s:Envelope>)", action,
         "text/xml; charset=utf-8", 400, ""},
        {"SOAP 1.2",
         R"(<s:Envelope xmlns:s="http://www.w3.org/2003/05/soap-envelope"><s:Body><Login/></s:Body></s:Envelope>)",
         action, "text/xml; charset=utf-8", 500, "s:VersionMismatch"},
        {"SOAP 1.2 media type", login, action, "application/soap+xml; charset=utf-8", 415, ""},
        {"action of another operation", login, SoapPoster::DefaultAction(Hr, "GetPicture"),
         "text/xml; charset=utf-8", 500, "s:Client"},
        {"no action", login, "", "text/xml; charset=utf-8", 500, "s:Client"},
        {"directory action prefix", login, "\"http://tempuri.org/Login\"", "text/xml; charset=utf-8", 500,
         "s:Client"},
        {"other namespace",
         SoapPoster::Envelope("http://example.org/", "Login", LoginParameters("sam", "pw")), action,
         "text/xml; charset=utf-8", 500, "s:Client"},
        {"missing parameter", SoapPoster::Envelope("http://tempuri.org/", "Login", {{"userName", "sam"}}),
         action, "text/xml; charset=utf-8", 500, "s:Client"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = poster->Post(Hr, c.body, c.soapAction, c.contentType);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.faultCode, c.faultCode);
    }
    // Refused requests are logged too, even the one that is not XML, so the log holds one entry
    // per case.
    EXPECT_EQ(office.Requests().size(), std::size(cases));
}

TEST_F(BackOfficeTest, RecordsExactlyWhatWasSent) {
    // The hook echoes the user name, so one call shows both directions: what the office decoded
    // from the request and how it escapes the same text in its reply.
    office.SetHook(Hr, "Login", [](const host::SoapRequest& request) {
        return SoapReply::Text(request.Value("userName"));
    });
    // Values that are easily damaged on the way: markup characters and quotes in the name, a
    // password of two spaces that must not be trimmed, and a device id sent as nil.
    Parameters parameters = {{"userName", "Zoë <&> \"x\""}, {"password", "  "},   {"deviceId", std::nullopt},
                             {"deviceIdAgain", "d"},        {"deviceModel", "m"}, {"systemVersion", "8.1"},
                             {"appVersion", "iOS/1.0"}};
    auto body = SoapPoster::Envelope("http://tempuri.org/", "Login", parameters);
    auto reply = poster->Post(Hr, body, SoapPoster::DefaultAction(Hr, "Login"));

    EXPECT_EQ(reply.result, "Zoë <&> \"x\"");
    EXPECT_NE(reply.body.find("Zoë &lt;&amp;&gt;"), std::string::npos);
    auto requests = office.Requests(Hr, "Login");
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = requests[0];
    EXPECT_EQ(request.service, Hr);
    EXPECT_EQ(request.operation, "Login");
    EXPECT_EQ(request.actionOperation, "Login");
    EXPECT_EQ(request.operationNamespace, "http://tempuri.org/");
    // The header is recorded with the quotes it was sent in, while actionOperation holds just the
    // operation's name taken from it.
    EXPECT_EQ(request.soapAction, "\"http://tempuri.org/IHrService/Login\"");
    EXPECT_EQ(request.contentType, "text/xml; charset=utf-8");
    EXPECT_EQ(request.body, body);
    // Asserted so that the loop below, which indexes both lists with one counter, cannot run past
    // the recorded parameters.
    ASSERT_EQ(request.parameters.size(), parameters.size());
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        EXPECT_EQ(request.parameters[i].name, parameters[i].first);
        // A nil parameter is marked as such and its value reads as an empty string, so the flag is
        // what distinguishes the nil device id from one sent empty.
        EXPECT_EQ(request.parameters[i].nil, !parameters[i].second.has_value());
        EXPECT_EQ(request.parameters[i].value, parameters[i].second.value_or(""));
    }
    office.ClearRequests();
    EXPECT_TRUE(office.Requests().empty());
}

TEST_F(BackOfficeTest, HeldRequestIsAnsweredOnlyAfterRelease) {
    office.Data().SetShifts("K1", {{"2026-01-02", "09:00", "18:00"}});
    auto gate = office.Hold(Hr, "GetShiftSchedule");
    // Call blocks until the reply arrives, so it runs on a second thread while this one looks at
    // the held request and then releases it.
    auto pending = std::async(std::launch::async, [&] {
        return Call(Hr, "GetShiftSchedule", {{"userKey", "K1"}});
    });

    // Checking the future before the request has reached the office would prove nothing, since it
    // could be pending simply because it was still on its way.
    ASSERT_TRUE(gate->WaitForArrivals(1, std::chrono::seconds(10)));
    // A wait of zero seconds only asks for the state; timeout means that the reply is not there
    // yet. The request is already in the log, so logging happens before the answer.
    EXPECT_EQ(pending.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    EXPECT_EQ(office.Requests(Hr, "GetShiftSchedule").size(), 1u);
    gate->Release();
    auto reply = pending.get();
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.result, R"([{"Date":"2026-01-02","StartTime":"09:00","EndTime":"18:00"}])");
}

TEST_F(BackOfficeTest, StopReleasesHeldRequests) {
    auto gate =
        office.Hold(Hr, "GetAppVersion", [](const host::SoapRequest&) { return SoapReply::Text("late"); });
    auto pending = std::async(std::launch::async, [&] { return Call(Hr, "GetAppVersion"); });
    ASSERT_TRUE(gate->WaitForArrivals(1, std::chrono::seconds(10)));
    // Nobody releases the gate here. Stop has to do it and still deliver the reply, or get() below
    // would wait for an answer that does not come. The result "late" is the text of the function
    // passed to Hold.
    office.Stop();
    EXPECT_EQ(pending.get().result, "late");
}

TEST_F(BackOfficeTest, AnswersConcurrentRequestsWhileTheDataChanges) {
    office.Data().AddUser(User("sam", "pw", "K1"));
    // Four threads with ten logins each make 40 requests, and both the successes and the log must
    // come to 40.
    constexpr int Threads = 4, Each = 10;
    std::vector<std::future<int>> workers;
    for (int t = 0; t < Threads; ++t) {
        workers.push_back(std::async(std::launch::async, [&] {
            int succeeded = 0;
            for (int i = 0; i < Each; ++i) {
                auto reply = Call(Hr, "Login", LoginParameters("sam", "pw"));
                // The comparison yields 0 or 1 and is added to the thread's own counter, so the
                // threads share no counter. If parse throws, the exception comes out of get() on
                // the main thread.
                succeeded += reply.status == 200 && nlohmann::json::parse(reply.result)["Success"] == true;
            }
            return succeeded;
        }));
    }
    // Accounts are added while the logins run. Their keys start at K10, so none of them replaces
    // K1, the account the threads sign in with.
    for (int i = 0; i < Each; ++i)
        office.Data().AddUser(User("other" + std::to_string(i), "pw", "K" + std::to_string(i + 10)));
    int succeeded = 0;
    for (auto& worker : workers) succeeded += worker.get();
    EXPECT_EQ(succeeded, Threads * Each);
    EXPECT_EQ(office.Requests().size(), static_cast<std::size_t>(Threads * Each));
}

TEST(BackOfficeWireTest, ServesADeploymentsOwnNamespaceAndActions) {
    host::BackOffice::Options options;
    // The first value is the namespace of the request elements and the second the prefix of the
    // action, so the action for GetAppVersion is the prefix followed directly by that name.
    options.hrService = {"urn:company:hr", "urn:company:hr/"};
    host::BackOffice office(options);
    office.Start();
    SoapPoster poster(office.Port());
    auto body = SoapPoster::Envelope("urn:company:hr", "GetAppVersion", {});
    auto reply = poster.Post(Hr, body, "urn:company:hr/GetAppVersion");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.responseNamespace, "urn:company:hr");
    EXPECT_EQ(reply.result, "{}");
    // Call uses the usual namespace and action, which this office no longer accepts: the
    // configured values replace the defaults and are not added to them.
    EXPECT_EQ(poster.Call(Hr, "GetAppVersion", {}).status, 500);
}

}  // namespace

TEST_F(BackOfficeTest, BoundDevicesAndResetPasswordsCarryOverInItsSavedState) {
    int changes = 0;
    // Registered before the accounts are added. The count of 5 below matches the five calls, so
    // adding accounts is not reported as a change of state.
    office.Data().SetStateChangedHandler([&] { ++changes; });
    auto erin = User("erin", "old", "K1");
    erin.canResetPassword = true;
    auto bea = User("bea", "pw", "K2");
    bea.outcome = host::LoginOutcome::BindDevice;
    for (const auto& user : {erin, bea}) office.Data().AddUser(user);
    Call(Hr, "ResetPassword", {{"deviceId", "d"}, {"deviceIdAgain", "d"}, {"newPassword", "n3w"}, {"userName", "erin"}});
    // Sends fewer parameters than the binding test does, and an empty binding text. The change
    // still counts, and the login from dev-1 further down depends on it.
    Call(Hr, "ApplyDeviceBinding", {{"userKey", "K2"}, {"deviceId", "dev-1"}, {"bindingText", ""}});
    Call(Hr, "SubmitPunch", {{"userKey", "K1"}, {"code1", "A"}, {"code2", "B"}, {"longitude", "1"}, {"latitude", "2"}});
    Call(Hr, "UploadHeadImage", {{"personId", "P1"}, {"imageData", "SEVBRA=="}});
    Call(Hr, "UploadPicture",
         {{"userKey", "K1"}, {"attachmentName", "A1"}, {"pictureId", "id-1"}, {"fileName", "r.png"},
          {"pictureData", "UElD"}});
    EXPECT_EQ(changes, 5);
    const auto state = office.Data().StateJson();
    EXPECT_EQ(state.find("n3w"), std::string::npos) << "the new password is kept as a digest only: " << state;

    // The next start: the same accounts afresh, then the saved state.
    host::BackOffice next;
    // The accounts go in before the state, which holds what changed about them: a bound device for
    // one and a new password for the other.
    next.Start();
    for (const auto& user : {erin, bea}) next.Data().AddUser(user);
    // A member of the wrong type and text that is not JSON both throw. The valid state is restored
    // into the same office afterwards and must work in spite of the failed attempts.
    EXPECT_THROW(next.Data().RestoreState("{\"boundDevices\": 3}"), std::runtime_error);
    EXPECT_THROW(next.Data().RestoreState("not json"), std::runtime_error);
    next.Data().RestoreState(state);
    SoapPoster nextPoster(next.Port());
    auto login = [&](const std::string& user, const std::string& password) {
        return nlohmann::json::parse(nextPoster.Call(Hr, "Login", LoginParameters(user, password)).result);
    };
    EXPECT_EQ(login("erin", "n3w")["Success"], true);
    EXPECT_EQ(login("erin", "old")["Success"], false);
    EXPECT_EQ(login("bea", "pw")["Success"], true);  // the bound device signs in without binding
    // The account came in with "old", and after the restore its plain password is empty. The login
    // with the new password above succeeds all the same, so it is not checked against this field.
    EXPECT_EQ(next.Data().FindUser("erin")->password, "");
    EXPECT_EQ(next.Data().Punches(), office.Data().Punches());
    // Without this check the comparison above would also hold for two empty lists. The punch is
    // kept although its pair of codes was not set up with a reply.
    EXPECT_EQ(next.Data().Punches().size(), 1u);
    EXPECT_EQ(next.Data().HeadImage("P1"), "SEVBRA==");
    // An uploaded picture is found under its pictureId, id-1, passed here as the attachment name,
    // and it is still available after the restore.
    EXPECT_EQ(nextPoster.Call(Hr, "GetPicture", {{"attachmentName", "id-1"}}).result, R"("UElD")");
}
