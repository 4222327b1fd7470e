/*
 * Gives an optional text result an event-argument type of its own.
 */
#pragma once

#include "service/ResultCompletedEventArgs.h"

namespace hr {

class GetServiceInfoCompletedEventArgs : public ResultCompletedEventArgs<std::optional<std::string>> {
  public:
    using ResultCompletedEventArgs::ResultCompletedEventArgs;
};

}  // namespace hr
