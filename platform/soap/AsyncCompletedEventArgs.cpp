/*
 * Keeps a finished call's outcome and turns it back into an exception on request; a stored error
 * takes precedence over the cancelled flag.
 */
#include "platform/soap/AsyncCompletedEventArgs.h"

#include <stdexcept>

namespace platform {

AsyncCompletedEventArgs::AsyncCompletedEventArgs(std::exception_ptr error, bool cancelled, std::any userState)
    : error_(std::move(error)), cancelled_(cancelled), userState_(std::move(userState)) {}

void AsyncCompletedEventArgs::RaiseExceptionIfNecessary() const {
    if (error_) std::rethrow_exception(error_);
    if (cancelled_) throw std::logic_error("The operation has been cancelled");
}

}  // namespace platform
