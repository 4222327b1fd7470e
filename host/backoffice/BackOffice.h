#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "host/backoffice/BackOfficeData.h"
#include "host/backoffice/ReplyGate.h"
#include "host/backoffice/SoapReply.h"
#include "host/backoffice/SoapRequest.h"
#include "host/backoffice/WireNames.h"

namespace httplib {
class Server;
}

namespace host {

class RequestLog;

// The loopback stand-in of the company's directory and back-office SOAP services, on one
// port of 127.0.0.1: the back-office service at /HrService.svc, the directory at
// /Directory.asmx, web pages under /web/. Replies come from Data(), or from a test's hook
// for one operation; every request is recorded and, with a log file, logged.
class BackOffice {
  public:
    struct Options {
        int port = 0;                   // 0: the system chooses
        std::filesystem::path logFile;  // empty: no request log
        ServiceWire hrService = ServiceWire::Defaults(SoapService::HrService);
        ServiceWire directory = ServiceWire::Defaults(SoapService::Directory);
    };

    BackOffice();
    explicit BackOffice(Options options);
    ~BackOffice();
    BackOffice(const BackOffice&) = delete;
    BackOffice& operator=(const BackOffice&) = delete;

    // Binds and serves on a thread of its own; throws std::runtime_error when the port or
    // the log file cannot be opened.
    void Start();
    // Releases held requests and waits for the server's threads. Safe to call twice.
    void Stop();
    bool IsRunning() const;

    // The bound port while running, else 0.
    int Port() const;
    std::string BaseAddress() const;       // http://127.0.0.1:<port>
    std::string ServiceAddress() const;    // the back-office service's endpoint
    std::string DirectoryAddress() const;  // the directory's endpoint
    std::string WebBaseAddress() const;    // base of the web pages, ends with '/'

    BackOfficeData& Data() { return data_; }
    const BackOfficeData& Data() const { return data_; }

    // Replaces the built-in reply of one operation (any name: an unknown one is served too).
    void SetHook(SoapService service, const std::string& operation, SoapHook hook);
    void ClearHook(SoapService service, const std::string& operation);
    // Holds the operation's requests until the gate is released, then answers with
    // `then` (the built-in reply when empty). Stop releases every gate.
    std::shared_ptr<ReplyGate> Hold(SoapService service, const std::string& operation, SoapHook then = {});

    // Every request received, oldest first.
    std::vector<SoapRequest> Requests() const;
    std::vector<SoapRequest> Requests(SoapService service, std::string_view operation) const;
    void ClearRequests();

  private:
    struct Answer {
        int status = 200;
        std::string contentType;
        std::string body;
    };

    Answer Serve(SoapService service, SoapRequest& request);
    Answer Reply(SoapService service, const SoapRequest& request);
    void Record(const SoapRequest& request);
    const ServiceWire& WireOf(SoapService service) const;

    Options options_;
    BackOfficeData data_;

    mutable std::mutex mutex_;  // hooks, gates and records
    std::map<std::pair<SoapService, std::string>, SoapHook> hooks_;
    std::vector<std::shared_ptr<ReplyGate>> gates_;
    std::vector<SoapRequest> requests_;

    std::mutex lifecycle_;  // Start and Stop
    std::unique_ptr<httplib::Server> server_;
    std::unique_ptr<RequestLog> log_;
    std::thread thread_;
    std::atomic<int> port_{0};
};

}  // namespace host
