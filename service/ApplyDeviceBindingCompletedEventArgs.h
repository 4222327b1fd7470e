/*
 * Carries the yes-or-no result of ApplyDeviceBinding to listeners, using inherited constructors
 * alone.
 */
#pragma once

#include "service/ResultCompletedEventArgs.h"

namespace hr {

class ApplyDeviceBindingCompletedEventArgs : public ResultCompletedEventArgs<bool> {
  public:
    using ResultCompletedEventArgs::ResultCompletedEventArgs;
};

}  // namespace hr
