#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>

#include "platform/soap/IAsyncResult.h"
#include "platform/soap/SoapValue.h"

namespace platform {

class InvokeAsyncCompletedEventArgs;

// Called once when a begun operation has completed, on a worker thread.
using AsyncCallback = std::function<void(const std::shared_ptr<IAsyncResult>&)>;

// What an event-based call (ClientBaseCore::InvokeAsync) is made of: the begin adapter gets the
// argument array (none for an operation without parameters), handed over so that it may take
// the texts out of it rather than copy them, the facility's own callback and the caller
// state; the end adapter turns the handle into the results array; the completion callback
// gets the completion record.
using BeginOperationDelegate = std::function<std::shared_ptr<IAsyncResult>(
    std::optional<ObjectArray> inValues, const AsyncCallback& callback, const std::any& state)>;
using EndOperationDelegate = std::function<ObjectArray(const std::shared_ptr<IAsyncResult>& result)>;
using OperationCompletedCallback = std::function<void(const InvokeAsyncCompletedEventArgs& record)>;

}  // namespace platform
