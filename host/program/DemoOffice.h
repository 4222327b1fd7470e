#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/backoffice/BackOffice.h"

namespace host {

// The demo's back office: the loopback stand-in with the demo data, on 127.0.0.1 in this
// process, logging every request it receives to a file of the data folder. Like a real
// back office with its database it keeps what requests changed (devices bound, passwords
// reset) in a state file of the data folder, read back at the next start.
class DemoOffice {
  public:
    // Starts listening; throws std::runtime_error with the reason when it cannot. A state
    // file that cannot be read does not stop it: it starts from the demo data and says so
    // in its introduction.
    DemoOffice(int port, const std::filesystem::path& logFile, const std::filesystem::path& stateFile,
               std::chrono::year_month_day today);
    ~DemoOffice();
    DemoOffice(const DemoOffice&) = delete;
    DemoOffice& operator=(const DemoOffice&) = delete;

    BackOffice& Office() { return office_; }
    const std::filesystem::path& LogFile() const { return logFile_; }

    // Lines for the newcomer: where the demo runs and what to type. One entry per line: a
    // path in a line may hold a line break of its own.
    std::vector<std::string> Introduction() const;

  private:
    void SaveState();

    std::filesystem::path logFile_;
    std::filesystem::path stateFile_;
    std::string stateNote_;
    std::mutex saving_;
    BackOffice office_;
};

}  // namespace host
