#pragma once

#include <any>

namespace platform {

// The handle a begin call returns and its end call takes.
class IAsyncResult {
  public:
    virtual ~IAsyncResult() = default;
    virtual const std::any& AsyncState() const = 0;
    virtual bool IsCompleted() const = 0;
    virtual bool CompletedSynchronously() const = 0;
    // Blocks until the operation has completed.
    virtual void Wait() const = 0;
};

}  // namespace platform
