/*
 * Carries one outcome from the thread that completes a call to those that wait for it. Complete
 * stores the outcome under the mutex, wakes the waiters and then runs the callback; End blocks
 * until that has happened. CheckHandle comes before End and ties a handle to its begin call.
 */
#include "platform/soap/AsyncResult.h"

#include <stdexcept>

#include "platform/soap/HandlerGuard.h"

namespace platform {

AsyncResult::AsyncResult(const void* owner, std::string operation, AsyncCallback callback, std::any state)
    : owner_(owner),
      operation_(std::move(operation)),
      callback_(std::move(callback)),
      state_(std::move(state)) {}

bool AsyncResult::IsCompleted() const {
    std::lock_guard lock(mutex_);
    return completed_;
}

bool AsyncResult::CompletedSynchronously() const {
    std::lock_guard lock(mutex_);
    return synchronously_;
}

void AsyncResult::Wait() const {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return completed_; });
}

void AsyncResult::Complete(SoapValue value, std::exception_ptr error, bool synchronously) {
    AsyncCallback callback;
    {
        std::lock_guard lock(mutex_);
        if (completed_) return;
        completed_ = true;
        synchronously_ = synchronously;
        value_ = std::move(value);
        error_ = std::move(error);
        // Taken out under the lock but run after it is released, because a callback that calls End
        // locks the same mutex.
        callback.swap(callback_);
    }
    done_.notify_all();
    if (callback) {
        auto self = shared_from_this();
        RunHandlerGuarded([&] { callback(self); });
    }
}

SoapValue AsyncResult::End() const {
    Wait();
    std::lock_guard lock(mutex_);
    if (error_) std::rethrow_exception(error_);
    // Returns a copy, so End can be called again with the same outcome.
    return value_;
}

std::shared_ptr<AsyncResult> CheckHandle(const std::shared_ptr<IAsyncResult>& handle, const void* owner,
                                         const std::string& operation) {
    auto result = std::dynamic_pointer_cast<AsyncResult>(handle);
    if (!result || result->Owner() != owner || result->Operation() != operation)
        throw std::invalid_argument("the handle was not returned by the begin call of " + operation);
    return result;
}

}  // namespace platform
