#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "host/backoffice/BackOffice.h"

namespace host {

// The demo's back office: the loopback stand-in with the demo data, on 127.0.0.1 in this
// process, logging every request it receives to a file of the data folder.
class DemoOffice {
  public:
    // Starts listening; throws std::runtime_error with the reason when it cannot.
    DemoOffice(int port, const std::filesystem::path& logFile, std::chrono::year_month_day today);
    ~DemoOffice();
    DemoOffice(const DemoOffice&) = delete;
    DemoOffice& operator=(const DemoOffice&) = delete;

    BackOffice& Office() { return office_; }
    const std::filesystem::path& LogFile() const { return logFile_; }

    // Lines for the newcomer: where the demo runs and what to type.
    std::string Introduction() const;

  private:
    std::filesystem::path logFile_;
    BackOffice office_;
};

}  // namespace host
