/*
 * Completion arguments whose Result reads the first returned value as optional text.
 */
#pragma once

#include "service/ResultCompletedEventArgs.h"

namespace hr {

class SubmitPunchCompletedEventArgs : public ResultCompletedEventArgs<std::optional<std::string>> {
  public:
    using ResultCompletedEventArgs::ResultCompletedEventArgs;
};

}  // namespace hr
