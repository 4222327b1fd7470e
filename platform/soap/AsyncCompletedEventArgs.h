#pragma once

#include <any>
#include <exception>

namespace platform {

// What every completed event carries: the failure of the call (or none), whether it was
// cancelled (nothing cancels calls, so never) and the caller state given to the start call.
class AsyncCompletedEventArgs {
  public:
    AsyncCompletedEventArgs(std::exception_ptr error, bool cancelled, std::any userState);
    virtual ~AsyncCompletedEventArgs() = default;

    const std::exception_ptr& Error() const { return error_; }
    bool Cancelled() const { return cancelled_; }
    // Empty when the start call was given no state.
    const std::any& UserState() const { return userState_; }

  protected:
    // Rethrows the call's failure; a cancelled call throws std::logic_error.
    void RaiseExceptionIfNecessary() const;

  private:
    std::exception_ptr error_;
    bool cancelled_;
    std::any userState_;
};

}  // namespace platform
