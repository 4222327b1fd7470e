/*
 * Builds a fixed set of sample records and loads it into a running back office through its Data()
 * object. Fill first writes the directory entry from the office's own addresses, then derives four
 * accounts from one template, changing only the sign-in outcome or rights that set each apart, and
 * last stores the replies for two punch codes. Shift dates are relative to the day passed in, so
 * the same call gives the same data for the same day.
 */
#include "host/backoffice/DemoData.h"

#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "host/backoffice/BackOffice.h"
#include "host/backoffice/DemoAccounts.h"
#include "host/backoffice/WireNames.h"

namespace host {

namespace {

// Goes through a day count so that month and year ends carry over: 2026-03-01 with an offset of -3
// gives "2026-02-26".
std::string DateText(std::chrono::year_month_day today, int offsetDays) {
    std::chrono::year_month_day day{std::chrono::sys_days(today) + std::chrono::days(offsetDays)};
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text.data();
}

UserAccount DemoUser(std::string_view name, std::string_view password, std::string key, std::string display) {
    UserAccount user;
    user.userName = std::string(name);
    user.password = std::string(password);
    user.userKey = std::move(key);
    // Read from the user, not from key, whose text was moved away on the line before; "U1001"
    // gives "P-U1001".
    user.personId = "P-" + user.userKey;
    user.displayName = std::move(display);
    user.infoPart1 = "Head office";
    user.infoPart2 = "Operations";
    user.infoPart3 = "Staff";
    user.profile = std::array<std::string, 6>{"1", "2", "3", "Operations", "Head office", "Staff"};
    user.functions = DemoData::Functions();
    return user;
}

}  // namespace

std::vector<ShiftEntry> DemoData::Shifts(std::chrono::year_month_day today) {
    return {
        {DateText(today, -3), "09:00", "18:00"}, {DateText(today, -1), "09:00", "18:00"},
        {DateText(today, 0), "09:00", "18:00"},  {DateText(today, 1), "", "18:00"},
        {DateText(today, 2), "08:30", "17:30"},  {DateText(today, 5), "13:00", "22:00"},
    };
}

std::vector<FunctionEntry> DemoData::Functions() {
    static const std::array<std::string_view, 10> titles = {
        "Schedule", "Punch",      "Notices",           "Leave",     "Business trips",
        "Overtime", "Exceptions", "Exception records", "Approvals", "Branches",
    };
    std::vector<FunctionEntry> functions;
    // Codes and titles are paired by position, so index 2 joins "F0003" with "Notices". The loop
    // runs to the length of titles, which must therefore not exceed that of DemoFeatureCodes.
    for (std::size_t i = 0; i < titles.size(); ++i) {
        functions.push_back({std::string(DemoFeatureCodes[i]), std::string(titles[i])});
    }
    return functions;
}

void DemoData::Fill(BackOffice& office, std::chrono::year_month_day today) {
    // Checked before anything is stored, because the entry below takes its addresses from the
    // office.
    if (!office.IsRunning()) throw std::logic_error("the demo data needs a running back office");
    auto& data = office.Data();

    ServiceInfo entry;
    entry.serviceAddress = office.ServiceAddress();
    entry.latestVersion = "1.0";
    entry.forceUpdate = std::string(wire::NoForceUpdateValue);
    entry.downloadAddress = office.WebBaseAddress() + "download";
    entry.webBaseAddress = office.WebBaseAddress();
    data.SetServiceInfo(std::string(DemoServiceCode), {entry});

    auto alice = DemoUser(DemoSignInUser, DemoSignInPassword, "U1001", "Alice Archer");
    alice.canResetPassword = true;
    auto bob = DemoUser(DemoBindingUser, DemoBindingPassword, "U1002", "Bob Baker");
    bob.outcome = LoginOutcome::BindDevice;
    auto carol = DemoUser(DemoBindingInputUser, DemoBindingInputPassword, "U1003", "Carol Cooper");
    carol.outcome = LoginOutcome::BindDeviceWithInput;
    auto dave = DemoUser(DemoRefusedUser, DemoRefusedPassword, "U1004", "Dave Dawson");
    dave.outcome = LoginOutcome::Refused;
    dave.status = std::string(DemoRefusedStatus);

    for (auto* user : {&alice, &bob, &carol, &dave}) {
        data.SetShifts(user->userKey, Shifts(today));
        data.AddUser(*user);
    }

    // Both sample codes share their first part and differ only in the second, so a reply has to be
    // stored for the pair.
    data.SetPunchReply(std::string(DemoAcceptedPunchCode1), std::string(DemoAcceptedPunchCode2),
                       std::string(wire::PunchSuccessReply));
    data.SetPunchReply(std::string(DemoRefusedPunchCode1), std::string(DemoRefusedPunchCode2),
                       std::string(DemoRefusedPunchReply));
}

}  // namespace host
