#pragma once

#include <chrono>
#include <vector>

#include "host/backoffice/ShiftEntry.h"
#include "host/backoffice/UserAccount.h"

namespace host {

class BackOffice;

// The demo back office's data (names in DemoAccounts.h): a service code, users for each
// sign-in outcome, shifts around a given day, every menu feature, password reset allowed
// for one user and refused for another, punch replies for accepted and refused codes.
class DemoData {
  public:
    // Fills a running back office (its addresses go into the directory entry). `today` is
    // the local date the shifts are placed around.
    static void Fill(BackOffice& office, std::chrono::year_month_day today);

    // Shifts before, on and after `today`, one without a start time.
    static std::vector<ShiftEntry> Shifts(std::chrono::year_month_day today);
    // One function for every feature of the home menu.
    static std::vector<FunctionEntry> Functions();
};

}  // namespace host
