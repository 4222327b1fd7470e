#pragma once

#include "platform/soap/AsyncCompletedEventArgs.h"
#include "platform/soap/SoapValue.h"

namespace platform {

// The completion record of an event-based call: the results the end adapter produced.
class InvokeAsyncCompletedEventArgs : public AsyncCompletedEventArgs {
  public:
    InvokeAsyncCompletedEventArgs(ObjectArray results, std::exception_ptr error, bool cancelled,
                                  std::any userState)
        : AsyncCompletedEventArgs(std::move(error), cancelled, std::move(userState)),
          results_(std::move(results)) {}

    const ObjectArray& Results() const { return results_; }

  private:
    ObjectArray results_;
};

}  // namespace platform
