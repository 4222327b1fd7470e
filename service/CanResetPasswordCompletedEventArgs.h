/*
 * Types the completion event of CanResetPassword, whose result is a single bool.
 */
#pragma once

#include "service/ResultCompletedEventArgs.h"

namespace hr {

class CanResetPasswordCompletedEventArgs : public ResultCompletedEventArgs<bool> {
  public:
    using ResultCompletedEventArgs::ResultCompletedEventArgs;
};

}  // namespace hr
