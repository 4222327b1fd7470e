/*
 * Posts branch locations to a running BackOffice over HTTP and checks which of them reach its
 * state. The bodies go to the save address in table order, with the one acceptable body last. The
 * outcome is then read back from the data object, the JSON list, the HTML page and a second
 * BackOffice restored from the first one's state.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <nlohmann/json.hpp>

#include "host/backoffice/BackOffice.h"
#include "host/backoffice/BranchPages.h"

namespace {

// All three values go in as JSON strings, so a case built here is refused for its content and not
// for its type.
std::string Json(const std::string& branch, const std::string& longitude, const std::string& latitude) {
    return nlohmann::json{{"branch", branch}, {"longitude", longitude}, {"latitude", latitude}}.dump();
}

TEST(BranchPagesTest, TheSaveRecordsAKnownBranchsLocationAsSavedState) {
    host::BackOffice office;
    office.Start();
    std::atomic<int> changes{0};
    office.Data().SetStateChangedHandler([&] { ++changes; });
    httplib::Client client("127.0.0.1", office.Port());
    const std::string save = "/web/" + std::string(host::branchpages::SaveLocation);

    struct Case {
        const char* name;
        std::string body;
        int status;
    };
    // Only the last row may be stored. In the "an exponent" row, 1e2 would be 100 and within
    // range, so it is the notation that gets refused.
    const std::vector<Case> cases = {
        {"not JSON", "branch=BR-03", 400},
        {"no latitude", R"({"branch": "BR-03", "longitude": "116.4"})", 400},
        {"a number, not a text", R"({"branch": "BR-03", "longitude": 116.4, "latitude": "39.9"})", 400},
        {"unknown branch", Json("BR-99", "116.4", "39.9"), 404},
        {"longitude out of range", Json("BR-03", "181", "39.9"), 400},
        {"latitude out of range", Json("BR-03", "116.4", "-90.5"), 400},
        {"a comma", Json("BR-03", "116,4", "39.9"), 400},
        {"an exponent", Json("BR-03", "1e2", "39.9"), 400},
        {"markup", Json("BR-03", "<b>1</b>", "39.9"), 400},
        {"recorded", Json("BR-03", "116.420046", "-39.911865"), 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = client.Post(save.c_str(), c.body, "application/json");
        // The reply is empty when no HTTP answer came, so this must stop the test before the next
        // line dereferences it.
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, c.status) << reply->body;
    }
    const auto saved = office.Data().BranchLocations();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved.at("BR-03"), std::make_pair(std::string("116.420046"), std::string("-39.911865")));
    // Nine refused posts and one recorded post give a count of 1, so a refusal must not call the
    // handler.
    EXPECT_EQ(changes.load(), 1);

    // The list and its refresh show the recorded location.
    auto rows = client.Get("/web/branches/Branches.json");
    ASSERT_TRUE(rows);
    const auto list = nlohmann::json::parse(rows->body);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2]["f1"], "BR-03");
    EXPECT_EQ(list[2]["f6"], "116.420046");
    EXPECT_EQ(list[2]["f7"], "-39.911865");
    EXPECT_EQ(list[3]["f6"], "") << "a branch without a location";
    auto page = client.Get("/web/branches/BranchList.html?userKey=U1");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    // The search text has no space after the colon, so it matches only while the page carries its
    // rows as compact JSON.
    EXPECT_NE(page->body.find("\"f6\":\"116.420046\""), std::string::npos);

    // The next start restores it.
    host::BackOffice next;
    next.Start();
    next.Data().RestoreState(office.Data().StateJson());
    EXPECT_EQ(next.Data().BranchLocations(), saved);
    // The handler refers to a local counter that is destroyed before office, so it is detached
    // first.
    office.Data().SetStateChangedHandler(nullptr);
}

}  // namespace
