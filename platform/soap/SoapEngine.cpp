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

SoapEngine::SoapEngine(std::size_t maxWorkers) : workers_(InitThen(maxWorkers)), transport_(workers_) {}

SoapEngine::~SoapEngine() {
    Shutdown();
}

class SoapEngine::OutstandingToken {
  public:
    explicit OutstandingToken(std::shared_ptr<std::atomic<std::size_t>> count) : count_(std::move(count)) {
        count_->fetch_add(1);
    }
    ~OutstandingToken() { Release(); }
    OutstandingToken(const OutstandingToken&) = delete;
    OutstandingToken& operator=(const OutstandingToken&) = delete;
    void Release() {
        if (!released_.exchange(true)) count_->fetch_sub(1);
    }

  private:
    std::shared_ptr<std::atomic<std::size_t>> count_;
    std::atomic<bool> released_{false};
};

void SoapEngine::Submit(HttpRequest request, HttpTransport::Completion done) {
    auto token = std::make_shared<OutstandingToken>(outstanding_);
    transport_.Submit(std::move(request), [token, done = std::move(done)](HttpResponse response) {
        struct Release {
            OutstandingToken& token;
            ~Release() { token.Release(); }
        } release{*token};
        done(std::move(response));
    });
}

void SoapEngine::Post(std::function<void()> step) {
    workers_.Post([token = std::make_shared<OutstandingToken>(outstanding_), step = std::move(step)] {
        struct Release {
            OutstandingToken& token;
            ~Release() { token.Release(); }
        } release{*token};
        step();
    });
}

void SoapEngine::Shutdown() {
    shutDown_.store(true);
    transport_.Shutdown();
    workers_.Shutdown();
}

}  // namespace platform
