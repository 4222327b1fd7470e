#pragma once

#include <filesystem>
#include <mutex>
#include <string>

#include "host/backoffice/SoapRequest.h"

namespace host {

// The back office's request log: one line per request with its time, service, operation
// and parameters, so a newcomer can read what the client sent. Passwords are masked and
// picture data shortened; the file is appended to.
class RequestLog {
  public:
    // Opens (creating folders as needed) or throws std::runtime_error.
    explicit RequestLog(const std::filesystem::path& file);
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    void Write(const SoapRequest& request);

    // The line written for `request`, without the line end.
    static std::string Format(const SoapRequest& request);

  private:
    std::mutex mutex_;
    int fd_ = -1;
};

}  // namespace host
