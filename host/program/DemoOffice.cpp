/*
 * Runs a back office inside this process and carries its state from one run to the next. The
 * constructor starts the server, fills in the demo data, restores the saved state after it, and
 * only then registers the handler that saves on each reported change. Introduction reads the live
 * data, so its sign-in hints follow what earlier runs changed. The state file is written whole
 * each time, under a lock.
 */
#include "host/program/DemoOffice.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "host/backoffice/DemoAccounts.h"
#include "host/backoffice/DemoData.h"
#include "platform/core/Console.h"
#include "platform/core/File.h"
#include "platform/store/CorruptFile.h"

namespace host {

namespace {

// The state keeps uploaded pictures as base-64: room for a good many, not for a device's bytes.
constexpr std::size_t MaxStateFileBytes = 256u * 1024u * 1024u;

// Builds the options in one expression, since office_ is constructed in the initializer list.
BackOffice::Options OfficeOptions(int port, const std::filesystem::path& logFile) {
    BackOffice::Options options;
    options.port = port;
    options.logFile = logFile;
    return options;
}

}  // namespace

DemoOffice::DemoOffice(int port, const std::filesystem::path& logFile, const std::filesystem::path& stateFile,
                       std::chrono::year_month_day today)
    : logFile_(logFile), stateFile_(stateFile), office_(OfficeOptions(port, logFile)) {
    try {
        // Starting comes first, so a port that cannot be used ends construction before the state
        // file is read or set aside.
        office_.Start();
    } catch (const std::exception& error) {
        throw std::runtime_error(
            std::string("the demo back office cannot start on 127.0.0.1:") + std::to_string(port) + ": " +
            error.what() +
            (port != 0 ? " (is another hrclient --demo running? --port 0 picks a free port)" : ""));
    }
    DemoData::Fill(office_, today);
    if (platform::File::Exists(stateFile_)) {
        try {
            // A failure to read or to restore ends in the same catch: the file is put aside, the
            // note is kept for Introduction, and construction goes on.
            office_.Data().RestoreState(platform::File::ReadOwn(stateFile_, MaxStateFileBytes));
        } catch (const std::exception& error) {
            // Set aside as the client's store files are: a pipe or a device there is read no more.
            platform::CorruptFile::KeepAside(stateFile_, error.what());
            stateNote_ =
                "demo state " + stateFile_.string() +
                " is unreadable: starting from the demo data, and it is written anew at the next change";
        }
    }
    // Registered last, so neither the fill nor the restore triggers a save. The handler holds
    // this, which is why the destructor clears it.
    office_.Data().SetStateChangedHandler([this] { SaveState(); });
}

DemoOffice::~DemoOffice() {
    office_.Stop();
    office_.Data().SetStateChangedHandler(nullptr);
}

// The JSON is built under the lock too, so a save that waited writes the newer state and never
// overwrites it with an older one. A failure is only printed; the next change writes the full
// state again.
void DemoOffice::SaveState() {
    // Requests arrive on the server's threads: one write at a time, each whole.
    std::lock_guard lock(saving_);
    try {
        platform::File::WriteAtomic(stateFile_, office_.Data().StateJson(),
                                    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    } catch (const std::exception& error) {
        platform::Console::WriteLine("cannot save the demo state to " + stateFile_.string() + ": " +
                                     error.what());
    }
}

std::vector<std::string> DemoOffice::Introduction() const {
    // What the saved state holds: a reset password or a bound device outlives the run.
    const auto& data = office_.Data();
    // Once a password was reset, the built-in one is not printed, as it no longer applies.
    auto account = [&](std::string_view user, std::string_view password) {
        return data.PasswordWasReset(user) ? std::string(user) + " (password reset in an earlier run)"
                                           : std::string(user) + " / " + std::string(password);
    };
    std::vector<std::string> signIn{account(DemoSignInUser, DemoSignInPassword)};
    std::vector<std::string> bind;
    // A user whose device is already bound moves to the list of those who sign in directly, so
    // bind may end up empty.
    for (const auto& [user, password] : {std::pair{DemoBindingUser, DemoBindingPassword},
                                         std::pair{DemoBindingInputUser, DemoBindingInputPassword}})
        (data.HasBoundDevice(user) ? signIn : bind).push_back(account(user, password));
    // Three accounts read as "A, B and C".
    auto joined = [](const std::vector<std::string>& accounts) {
        std::string text;
        for (std::size_t i = 0; i < accounts.size(); ++i)
            text += (i == 0 ? "" : i + 1 == accounts.size() ? " and " : ", ") + accounts[i];
        return text;
    };
    std::string users = joined(signIn) + (signIn.size() == 1 ? " signs in; " : " sign in; ");
    if (!bind.empty())
        users += joined(bind) + (bind.size() == 1 ? " binds" : " bind") + " the device first; ";
    std::vector<std::string> lines{
        "demo back office at " + office_.BaseAddress() + ", requests logged to " + logFile_.string(),
        "demo service code: " + std::string(DemoServiceCode),
        "demo users: " + users + account(DemoRefusedUser, DemoRefusedPassword) + " is refused",
        "demo punch: the device stands at the office (locate LAT LON moves it); Punch, then scan " +
            std::string(DemoAcceptedCodeImage) + " (accepted) or " + std::string(DemoRefusedCodeImage) +
            " (refused)"};
    if (!stateNote_.empty()) lines.push_back(stateNote_);
    return lines;
}

}  // namespace host
