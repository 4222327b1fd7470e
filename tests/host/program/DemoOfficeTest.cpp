#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "host/backoffice/DemoAccounts.h"
#include "host/backoffice/PasswordDigest.h"
#include "host/program/DemoOffice.h"
#include "platform/core/File.h"
#include "tests/support/TestEnvironment.h"

namespace {

constexpr std::chrono::year_month_day DemoOfficeToday{std::chrono::year(2026), std::chrono::January,
                                                      std::chrono::day(1)};

std::string DemoUsersLine(const host::DemoOffice& office) {
    for (const auto& line : office.Introduction())
        if (line.starts_with("demo users: ")) return line;
    return {};
}

}  // namespace

// The introduction says what the saved state holds: an account whose device was bound, or
// whose password was reset, in an earlier run no longer reads as on a first start.
TEST(DemoOfficeTest, TheIntroductionSaysWhatTheSavedStateHolds) {
    testsupport::TempFolder folder;
    const auto state = folder.Path() / "state.json";
    {
        host::DemoOffice first(0, folder.Path() / "log", state, DemoOfficeToday);
        EXPECT_EQ(DemoUsersLine(first),
                  "demo users: alice / alice123 signs in; bob / bob123 and carol / carol123 bind the device "
                  "first; dave / dave123 is refused");
        const auto bob = first.Office().Data().FindUser(host::DemoBindingUser);
        ASSERT_TRUE(bob);
        const nlohmann::json saved = {
            {"boundDevices", {{{"userKey", bob->userKey}, {"deviceId", "an-earlier-device"}}}},
            {"passwordDigests",
             {{std::string(host::DemoSignInUser), host::PasswordDigest::Make("changed")}}}};
        platform::File::WriteAtomic(state, saved.dump());
    }
    host::DemoOffice next(0, folder.Path() / "log", state, DemoOfficeToday);
    EXPECT_EQ(
        DemoUsersLine(next),
        "demo users: alice (password reset in an earlier run) and bob / bob123 sign in; carol / carol123 "
        "binds the device first; dave / dave123 is refused");
}

// A state file that is no regular file (a pipe would hold the start for ever) is set aside
// unread, as the client's store files are, and the demo starts from its data.
TEST(DemoOfficeTest, AStateThatIsNoFileIsSetAsideAndTheDemoStarts) {
    testsupport::TempFolder folder;
    const auto state = folder.Path() / "state.json";
    ASSERT_EQ(::mkfifo(state.c_str(), 0600), 0);
    host::DemoOffice office(0, folder.Path() / "log", state, DemoOfficeToday);
    const auto lines = office.Introduction();
    EXPECT_TRUE(lines.back().find("state.json is unreadable") != std::string::npos) << lines.back();
    EXPECT_TRUE(platform::File::Exists(folder.Path() / "state.json.corrupt"));
    EXPECT_FALSE(platform::File::Exists(state));
}
