/*
 * Couples the transport that runs exchanges with the worker pool it is given, both living as long
 * as the engine.
 */
#include "platform/soap/SoapEngine.h"

#include <curl/curl.h>

#include <mutex>

namespace platform {

void SoapEngine::GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

namespace {
// curl must be set up before the transport's thread exists.
std::size_t InitThen(std::size_t value) {
    SoapEngine::GlobalInit();
    return value;
}
}  // namespace

// Members are built in declaration order, so curl is set up within the initializer of workers_,
// ahead of both.
SoapEngine::SoapEngine(std::size_t maxWorkers) : workers_(InitThen(maxWorkers)), transport_(workers_) {}

SoapEngine::~SoapEngine() {
    Shutdown();
}

void SoapEngine::Submit(HttpRequest request, HttpTransport::Completion done) {
    transport_.Submit(std::move(request), std::move(done));
}

void SoapEngine::Post(std::function<void()> step) {
    workers_.Post(std::move(step));
}

void SoapEngine::Shutdown() {
    shutDown_.store(true);
    // Aborted exchanges still need workers for their completions, so the pool closes last.
    transport_.Shutdown();
    workers_.Shutdown();
}

}  // namespace platform
