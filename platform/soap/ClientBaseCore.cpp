/*
 * Runs a client's open, close and event-based calls on top of the engine that was current when the
 * client was constructed. Each begin call returns a handle that the matching end call checks and
 * waits on. Completions are posted to the engine while it runs, and otherwise happen on the
 * calling thread. User callbacks pass through RunHandlerGuarded.
 */
#include "platform/soap/ClientBaseCore.h"

#include "platform/soap/AsyncResult.h"
#include "platform/soap/HandlerGuard.h"
#include "platform/soap/InvokeAsyncCompletedEventArgs.h"
#include "platform/soap/SoapRuntime.h"

namespace platform {
namespace {
constexpr const char* OpenOperation = "Open";
constexpr const char* CloseOperation = "Close";

// One event-based call between its start and its completion record.
struct PendingCall {
    // Owning the client here keeps it alive until the completion has run, even if the caller drops
    // its last reference after the start call.
    std::shared_ptr<ClientBaseCore> client;
    EndOperationDelegate end;
    OperationCompletedCallback completed;
    std::any userState;

    void Finish(ObjectArray results, std::exception_ptr error) {
        InvokeAsyncCompletedEventArgs record(std::move(results), std::move(error), false, userState);
        RunHandlerGuarded([&] { completed(record); });
    }
};
}  // namespace

ClientBaseCore::ClientBaseCore(std::shared_ptr<const ContractDescription> contract, BasicHttpBinding binding,
                               EndpointAddress endpoint)
    : contract_(std::move(contract)),
      binding_(binding),
      endpoint_(std::move(endpoint)),
      engine_(SoapRuntime::CurrentEngine()) {
    if (binding_.AllowCookies()) cookieManager_ = std::make_shared<HttpCookieContainerManager>();
}

// Without a running engine the step runs before Post returns, so callers must be ready for their
// completion to run inside the start call.
void ClientBaseCore::Post(std::function<void()> step) {
    if (engine_ && !engine_->IsShutDown()) {
        engine_->Post(std::move(step));
    } else {
        step();
    }
}

void ClientBaseCore::InvokeAsync(const BeginOperationDelegate& begin, std::optional<ObjectArray> inValues,
                                 const EndOperationDelegate& end, const OperationCompletedCallback& completed,
                                 std::any userState) {
    // shared_from_this throws here, before begin is called, if no shared_ptr holds the client.
    auto call = std::make_shared<PendingCall>(PendingCall{shared_from_this(), end, completed, userState});
    // The callback owns the call record, which in turn owns the client. A failure of the end
    // adapter is caught and handed to the completion with empty results, so the caller still hears
    // of it.
    AsyncCallback onEnded = [call](const std::shared_ptr<IAsyncResult>& result) {
        ObjectArray results;
        std::exception_ptr error;
        try {
            results = call->end(result);
        } catch (...) {
            error = std::current_exception();
        }
        call->Finish(std::move(results), std::move(error));
    };
    try {
        begin(std::move(inValues), onEnded, userState);
    } catch (...) {
        // When begin throws, its failure takes the same route to the completion callback instead
        // of reaching the caller of InvokeAsync.
        Post([call, error = std::current_exception()] { call->Finish({}, error); });
    }
}

std::shared_ptr<IAsyncResult> ClientBaseCore::BeginOpen(const AsyncCallback& callback,
                                                        const std::any& state) {
    auto result = std::make_shared<AsyncResult>(this, OpenOperation, callback, state);
    std::exception_ptr error;
    try {
        communication_->Open();
    } catch (...) {
        error = std::current_exception();
    }
    // Decides the handle's CompletedSynchronously value: true when there is no running engine,
    // since the step then runs within BeginOpen.
    const bool later = engine_ && !engine_->IsShutDown();
    Post([result, error, later] { result->Complete(std::monostate{}, error, !later); });
    return result;
}

void ClientBaseCore::EndOpen(const std::shared_ptr<IAsyncResult>& result) {
    // A handle from BeginClose, or from another client, throws std::invalid_argument here rather
    // than being waited on.
    CheckHandle(result, this, OpenOperation)->End();
}

std::shared_ptr<IAsyncResult> ClientBaseCore::BeginClose(const AsyncCallback& callback,
                                                         const std::any& state) {
    auto result = std::make_shared<AsyncResult>(this, CloseOperation, callback, state);
    // Held weakly, so a close that waits for calls in flight does not keep the engine alive; if it
    // is gone by then, the result completes on the spot.
    std::weak_ptr<SoapEngine> engine = engine_;
    communication_->Close([result, engine] {
        // Runs where the last call in flight ended, or here: hand it to a worker either way.
        auto running = engine.lock();
        if (running && !running->IsShutDown()) {
            running->Post([result] { result->Complete(std::monostate{}, nullptr, false); });
        } else {
            result->Complete(std::monostate{}, nullptr, true);
        }
    });
    return result;
}

void ClientBaseCore::EndClose(const std::shared_ptr<IAsyncResult>& result) {
    CheckHandle(result, this, CloseOperation)->End();
}

void ClientBaseCore::Abort() {
    communication_->Abort();
}

}  // namespace platform
