#pragma once

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>

#include "platform/soap/AsyncDelegates.h"
#include "platform/soap/IAsyncResult.h"
#include "platform/soap/SoapValue.h"

namespace platform {

// The facility's handle: completes once with a value or a failure, then runs its callback.
class AsyncResult : public IAsyncResult, public std::enable_shared_from_this<AsyncResult> {
  public:
    // owner and operation say which end call the handle belongs to.
    AsyncResult(const void* owner, std::string operation, AsyncCallback callback, std::any state);

    const std::any& AsyncState() const override { return state_; }
    bool IsCompleted() const override;
    bool CompletedSynchronously() const override;
    void Wait() const override;

    const void* Owner() const { return owner_; }
    const std::string& Operation() const { return operation_; }

    // Stores the outcome, wakes waiters and runs the callback on this thread (guarded).
    void Complete(SoapValue value, std::exception_ptr error, bool synchronously);
    // Waits, then returns the value or rethrows the failure.
    SoapValue End() const;

  private:
    const void* owner_;
    std::string operation_;
    AsyncCallback callback_;
    std::any state_;

    mutable std::mutex mutex_;
    mutable std::condition_variable done_;
    bool completed_ = false;
    bool synchronously_ = false;
    SoapValue value_;
    std::exception_ptr error_;
};

// The handle of a call made by an end call of owner for operation, or std::invalid_argument.
std::shared_ptr<AsyncResult> CheckHandle(const std::shared_ptr<IAsyncResult>& handle, const void* owner,
                                         const std::string& operation);

}  // namespace platform
