/*
 * Fills a running BackOffice with demo data for a fixed day and checks what a client gets back
 * over SOAP: the directory entry, sign-in outcomes, shifts, reset permission and punch replies.
 * The fixture starts a new server for each of its tests, and sign-in goes through one helper whose
 * user key can feed later calls. Two tests stand outside the fixture: one fills a server that was
 * not started, the other fetches the form pages by plain HTTP.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <set>

#include "host/backoffice/BackOffice.h"
#include "host/backoffice/DemoAccounts.h"
#include "host/backoffice/DemoData.h"
#include "host/backoffice/FormPages.h"
#include "host/backoffice/WireNames.h"
#include "tests/host/backoffice/SoapPoster.h"

using namespace std::chrono;

namespace {

constexpr auto DemoHr = host::SoapService::HrService;

class DemoDataTest : public ::testing::Test {
  protected:
    // The order matters: Fill throws std::logic_error on a BackOffice that has not been started,
    // and the poster needs the port of the running server.
    void SetUp() override {
        office.Start();
        host::DemoData::Fill(office, Today);
        poster = std::make_unique<backofficetest::SoapPoster>(office.Port());
    }

    // Only the user and password vary between calls. The SOAP result is itself JSON text, and
    // parsing throws on an empty or malformed one, so a failed call ends the test here instead of
    // giving an empty object.
    nlohmann::json Login(std::string_view user, std::string_view password) {
        auto reply = poster->Call(DemoHr, "Login",
                                  {{"userName", std::string(user)},
                                   {"password", std::string(password)},
                                   {"deviceId", "dev"},
                                   {"deviceIdAgain", "dev"},
                                   {"deviceModel", "iPhone"},
                                   {"systemVersion", "8.1"},
                                   {"appVersion", "iOS/1.0"}});
        return nlohmann::json::parse(reply.result);
    }

    // A fixed day keeps the expected shift dates constant. The first of March also makes the days
    // before it cross a month end: in 2026 the previous day is 28 February.
    static constexpr year_month_day Today{year(2026), month(3), day(1)};
    host::BackOffice office;
    std::unique_ptr<backofficetest::SoapPoster> poster;
};

TEST_F(DemoDataTest, DirectoryKnowsTheDemoCodeOnly) {
    auto known = poster->Call(host::SoapService::Directory, "GetServiceInfo",
                              {{"serviceCode", std::string(host::DemoServiceCode)}, {"requestTag", "IOS"}});
    auto entries = nlohmann::json::parse(known.result);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]["ServiceAddress"], office.ServiceAddress());
    EXPECT_EQ(entries[0]["WebBaseAddress"], office.WebBaseAddress());
    EXPECT_EQ(entries[0]["ForceUpdate"], "0");
    EXPECT_EQ(entries[0]["LatestVersion"], "1.0");

    auto unknown = poster->Call(host::SoapService::Directory, "GetServiceInfo",
                                {{"serviceCode", "NOPE"}, {"requestTag", "IOS"}});
    // An unknown code is answered normally with an empty result, not with a fault. Checking the
    // status as well tells this apart from a call that got no answer, which would also leave the
    // result empty.
    EXPECT_EQ(unknown.status, 200);
    EXPECT_EQ(unknown.result, "");
}

TEST_F(DemoDataTest, EachUserMeetsTheirSignInOutcome) {
    auto alice = Login(host::DemoSignInUser, host::DemoSignInPassword);
    EXPECT_EQ(alice["Success"], true);
    std::set<std::string> codes;
    // Collecting into a set makes the comparison ignore the order of the functions and any
    // repeats.
    for (const auto& function : alice["Functions"]) codes.insert(function["FeatureCode"].get<std::string>());
    EXPECT_EQ(codes, std::set<std::string>(host::DemoFeatureCodes.begin(), host::DemoFeatureCodes.end()));
    for (const auto& code : codes) EXPECT_EQ(code.size(), 5u);

    auto bob = Login(host::DemoBindingUser, host::DemoBindingPassword);
    EXPECT_EQ(bob["Status"], "UNBOUND");
    // Two users are both UNBOUND and differ only in BindingMode: "1" for the binding input user,
    // anything else for this one.
    EXPECT_NE(bob["BindingMode"], "1");
    auto carol = Login(host::DemoBindingInputUser, host::DemoBindingInputPassword);
    EXPECT_EQ(carol["Status"], "UNBOUND");
    EXPECT_EQ(carol["BindingMode"], "1");
    auto dave = Login(host::DemoRefusedUser, host::DemoRefusedPassword);
    EXPECT_EQ(dave["Success"], false);
    EXPECT_EQ(dave["Status"], host::DemoRefusedStatus);
}

TEST_F(DemoDataTest, ShiftsLieAroundTodayAndOneHasNoStart) {
    // The schedule is asked for with the key that this sign-in returned.
    auto userKey = Login(host::DemoSignInUser, host::DemoSignInPassword)["UserKey"].get<std::string>();
    auto shifts =
        nlohmann::json::parse(poster->Call(DemoHr, "GetShiftSchedule", {{"userKey", userKey}}).result);
    // Counted from 1 March, the shifts lie at -3, -1, 0, +1, +2 and +5 days. The one on 2 March
    // keeps its place with an empty StartTime instead of being left out. Arrays compare in order,
    // so the dates must come back ascending as listed.
    auto expected = nlohmann::json::parse(R"([
        {"Date":"2026-02-26","StartTime":"09:00","EndTime":"18:00"},
        {"Date":"2026-02-28","StartTime":"09:00","EndTime":"18:00"},
        {"Date":"2026-03-01","StartTime":"09:00","EndTime":"18:00"},
        {"Date":"2026-03-02","StartTime":"","EndTime":"18:00"},
        {"Date":"2026-03-03","StartTime":"08:30","EndTime":"17:30"},
        {"Date":"2026-03-06","StartTime":"13:00","EndTime":"22:00"}])");
    EXPECT_EQ(shifts, expected);
}

TEST_F(DemoDataTest, ResetAndPunchRepliesDifferPerCase) {
    auto canReset = [&](std::string_view user) {
        return poster
            ->Call(DemoHr, "CanResetPassword",
                   {{"deviceId", "d"}, {"deviceIdAgain", "d"}, {"userName", std::string(user)}})
            .result;
    };
    // The result is compared as text, because the SOAP reply carries the boolean as the word true
    // or false.
    EXPECT_EQ(canReset(host::DemoSignInUser), "true");
    EXPECT_EQ(canReset(host::DemoBindingUser), "false");

    // The user key is a literal, so no sign-in comes before these punches. The reply is a JSON
    // string, quotes included; parsing it and taking the string strips them, so "SUCCESS" in
    // quotes becomes plain SUCCESS.
    auto punch = [&](std::string_view code1, std::string_view code2) {
        auto reply = poster->Call(DemoHr, "SubmitPunch",
                                  {{"userKey", "U1001"},
                                   {"code1", std::string(code1)},
                                   {"code2", std::string(code2)},
                                   {"longitude", "116.42"},
                                   {"latitude", "39.9"}});
        return nlohmann::json::parse(reply.result).get<std::string>();
    };
    EXPECT_EQ(punch(host::DemoAcceptedPunchCode1, host::DemoAcceptedPunchCode2), "SUCCESS");
    EXPECT_EQ(punch(host::DemoRefusedPunchCode1, host::DemoRefusedPunchCode2), host::DemoRefusedPunchReply);
    // Both are kept in the state, as sent.
    const auto punches = office.Data().Punches();
    ASSERT_EQ(punches.size(), 2u);
    // Comparing the whole entry pins every field to what was sent, with the coordinates still as
    // text. Entries are expected in the order of the calls, so the refused punch is at index 1.
    EXPECT_EQ(punches[0], (host::PunchEntry{"U1001", std::string(host::DemoAcceptedPunchCode1),
                                            std::string(host::DemoAcceptedPunchCode2), "116.42", "39.9",
                                            "SUCCESS", true}));
    EXPECT_FALSE(punches[1].accepted);
    EXPECT_EQ(punches[1].reply, host::DemoRefusedPunchReply);
}

// Filling before Start must throw, which is why the fixture starts the server first.
TEST(DemoDataFillTest, NeedsARunningBackOffice) {
    host::BackOffice office;
    EXPECT_THROW(host::DemoData::Fill(office, year_month_day{year(2026), month(1), day(1)}),
                 std::logic_error);
}

}  // namespace

TEST(FormPagesTest, TheFormPagesAreServedUnderTheWebBaseAddress) {
    host::BackOffice office;
    office.Start();
    httplib::Client client("127.0.0.1", office.Port());
    for (const auto name : {host::formpages::NewForm, host::formpages::EditForm, host::formpages::PhoneChange,
                            host::formpages::Trip}) {
        SCOPED_TRACE(std::string(name));
        const auto reply = client.Get(std::string(host::wire::WebPath) + std::string(name));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200);
        EXPECT_EQ(reply->get_header_value("Content-Type"), "text/html; charset=utf-8");
        // Each of the four pages must contain all five texts; the missing one is printed on
        // failure.
        for (const char* part : {"hrapp://takephoto/", "hrapp://back/", "function setPicture(",
                                 "function getAttachmentName(", "function getShowAttachmentName("})
            EXPECT_NE(reply->body.find(part), std::string::npos) << part;
    }
    // A name that steps up a folder is answered with 404, like a page that does not exist.
    const auto missing = client.Get(std::string(host::wire::WebPath) + "forms/../secret");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}
