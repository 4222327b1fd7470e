/*
 * Offers one web service operation call in three styles: blocking (Invoke), begin and end with a
 * handle, and a callback with a completion record. Each call first copies the settings, checks the
 * address and builds its request. Invoke then runs the exchange on the calling thread with the
 * client's own curl handle, while BeginInvoke submits it to the shared engine and completes an
 * AsyncResult later. InvokeAsync is built on BeginInvoke and EndInvoke. One mutex guards the
 * settings, another the curl handle.
 */
#include "platform/soap/SoapHttpClientProtocol.h"

#include <curl/curl.h>

#include "platform/core/Environment.h"
#include "platform/soap/AsyncResult.h"
#include "platform/soap/CommunicationException.h"
#include "platform/soap/EndpointAddress.h"
#include "platform/soap/HandlerGuard.h"
#include "platform/soap/InvokeAsyncCompletedEventArgs.h"
#include "platform/soap/SoapCall.h"
#include "platform/soap/SoapRuntime.h"

namespace platform {

// The settings of one call, copied together so that a setter running meanwhile affects later calls
// only.
struct SoapHttpClientProtocol::Settings {
    std::string url;
    SoapCallLimits limits;
    std::shared_ptr<platform::CookieContainer> cookies;
};

// The engine is fetched once, here, and may be null; the asynchronous calls test for that before
// they use it.
SoapHttpClientProtocol::SoapHttpClientProtocol(std::shared_ptr<const ContractDescription> contract)
    : contract_(std::move(contract)), engine_(SoapRuntime::CurrentEngine()) {}

SoapHttpClientProtocol::~SoapHttpClientProtocol() {
    // The handle exists only once an Invoke has reached its exchange.
    if (easy_ != nullptr) curl_easy_cleanup(static_cast<CURL*>(easy_));
}

std::string SoapHttpClientProtocol::Url() const {
    std::lock_guard lock(mutex_);
    return url_;
}

void SoapHttpClientProtocol::SetUrl(const std::string& url) {
    std::lock_guard lock(mutex_);
    url_ = url;
}

std::chrono::milliseconds SoapHttpClientProtocol::Timeout() const {
    std::lock_guard lock(mutex_);
    return timeout_;
}

void SoapHttpClientProtocol::SetTimeout(std::chrono::milliseconds timeout) {
    std::lock_guard lock(mutex_);
    timeout_ = timeout;
}

std::shared_ptr<CookieContainer> SoapHttpClientProtocol::CookieContainer() const {
    std::lock_guard lock(mutex_);
    return cookies_;
}

void SoapHttpClientProtocol::SetCookieContainer(std::shared_ptr<platform::CookieContainer> container) {
    std::lock_guard lock(mutex_);
    cookies_ = std::move(container);
}

SoapHttpClientProtocol::Settings SoapHttpClientProtocol::Snapshot() const {
    std::lock_guard lock(mutex_);
    // SetTimeout governs the whole exchange; the connect limit and the reply size stay at their
    // defaults.
    return Settings{url_, SoapCallLimits{DefaultConnectTimeout, timeout_, DefaultMaxReplySize}, cookies_};
}

ObjectArray SoapHttpClientProtocol::Invoke(const std::string& methodName, const ObjectArray& parameters) {
    const OperationDescription& op = contract_->Operation(methodName);
    Settings settings = Snapshot();
    // This path reaches neither MakeRequest nor ReadResponse, which log their own failures, so
    // Failed writes the line here.
    if (!EndpointAddress::IsAbsoluteHttpUrl(settings.url))
        std::rethrow_exception(SoapCall::Failed(methodName, SoapCall::InvalidAddressError(settings.url)));
    // The parameters are copied into the call because MakeRequest consumes its array; the caller's
    // stays intact.
    HttpRequest request = SoapCall::MakeRequest(settings.url, contract_->Namespace(), op, parameters,
                                                settings.limits, settings.cookies);
    HttpResponse response;
    {
        // Held for the whole exchange, as an easy handle can serve one transfer at a time:
        // blocking calls on one client queue here. The settings have their own mutex and stay
        // reachable meanwhile.
        std::lock_guard lock(syncMutex_);
        if (easy_ == nullptr) {
            SoapEngine::GlobalInit();
            easy_ = curl_easy_init();
        }
        // A call on the main thread of a platform whose loop has stopped (the program ends) has
        // nobody to answer: it is given up rather than held to its time-out.
        std::function<bool()> abandon;
        // On other threads abandon stays empty, and the call runs until it ends or times out.
        if (Environment::HasCurrent() && Environment::Current().MainLoop().IsMainThread())
            abandon = [&loop = Environment::Current().MainLoop()] { return loop.Stopped(); };
        response = SoapCall::Perform(easy_, std::move(request), abandon);
    }
    // The array has one element even for an operation without a result, which yields
    // std::monostate.
    return ObjectArray{SoapCall::ReadResponse(contract_->Namespace(), op, std::move(response))};
}

std::shared_ptr<IAsyncResult> SoapHttpClientProtocol::BeginInvoke(const std::string& methodName,
                                                                  const ObjectArray& parameters,
                                                                  const AsyncCallback& callback,
                                                                  const std::any& asyncState) {
    const OperationDescription& op = contract_->Operation(methodName);
    auto result = std::make_shared<AsyncResult>(this, methodName, callback, asyncState);
    Settings settings = Snapshot();
    // Reports a failure through the handle instead of throwing. The console line is written at
    // once; completion goes to a worker, or happens right here when no engine is running, and then
    // the last argument is true.
    auto failLater = [&](std::exception_ptr error) {
        SoapCall::Failed(methodName, error);
        if (engine_ && !engine_->IsShutDown()) {
            engine_->Post([result, error] { result->Complete(std::monostate{}, error, false); });
        } else {
            result->Complete(std::monostate{}, error, true);
        }
    };
    if (!EndpointAddress::IsAbsoluteHttpUrl(settings.url)) {
        failLater(SoapCall::InvalidAddressError(settings.url));
        return result;
    }
    if (!engine_ || engine_->IsShutDown()) {
        failLater(std::make_exception_ptr(
            CommunicationException(CommunicationErrorKind::Aborted, "The service facility is not running")));
        return result;
    }
    // A wrong argument count or an unsendable text throws from here to the caller of BeginInvoke,
    // and the handle is never completed.
    HttpRequest request = SoapCall::MakeRequest(settings.url, contract_->Namespace(), op, parameters,
                                                settings.limits, settings.cookies);
    // The completion runs after this function may have returned and still reads op through a
    // reference, so it keeps the contract along with the handle.
    engine_->Submit(std::move(request), [result, contract = contract_, &op](HttpResponse response) {
        SoapValue value;
        std::exception_ptr error;
        try {
            value = SoapCall::ReadResponse(contract->Namespace(), op, std::move(response));
        } catch (...) {
            // The error travels in the handle rather than out of the worker's completion.
            error = std::current_exception();
        }
        result->Complete(std::move(value), std::move(error), false);
    });
    return result;
}

ObjectArray SoapHttpClientProtocol::EndInvoke(const std::shared_ptr<IAsyncResult>& asyncResult) {
    auto handle = std::dynamic_pointer_cast<AsyncResult>(asyncResult);
    // A handle belongs to the client that began the call; one from another client, or of another
    // type, is refused.
    if (!handle || handle->Owner() != this)
        throw std::invalid_argument("the handle was not returned by this client's begin call");
    return ObjectArray{handle->End()};
}

void SoapHttpClientProtocol::InvokeAsync(const std::string& methodName, const ObjectArray& parameters,
                                         const OperationCompletedCallback& callback,
                                         const std::any& userState) {
    // The handle holds only a plain pointer to the client, so the callback keeps the client alive
    // until EndInvoke has run. This needs a client owned by a shared_ptr.
    auto self = shared_from_this();
    auto onEnded = [self, callback, userState](const std::shared_ptr<IAsyncResult>& result) {
        ObjectArray results;
        std::exception_ptr error;
        try {
            results = self->EndInvoke(result);
        } catch (...) {
            // A failed call reaches the callback as a record with its error and an empty result
            // array.
            error = std::current_exception();
        }
        InvokeAsyncCompletedEventArgs record(std::move(results), std::move(error), false, userState);
        RunHandlerGuarded([&] { callback(record); });
    };
    try {
        // For example, one argument for an operation of two parameters makes BeginInvoke throw;
        // the handler below turns that into a record.
        BeginInvoke(methodName, parameters, onEnded, userState);
    } catch (...) {
        // A call that cannot even begin still ends with its record, not in the start call.
        auto record = std::make_shared<InvokeAsyncCompletedEventArgs>(ObjectArray{}, std::current_exception(),
                                                                      false, userState);
        // The record is shared because a posted step may run after this function has returned.
        auto deliver = [record, callback] { RunHandlerGuarded([&] { callback(*record); }); };
        if (engine_ && !engine_->IsShutDown()) {
            engine_->Post(deliver);
        } else {
            deliver();
        }
    }
}

}  // namespace platform
