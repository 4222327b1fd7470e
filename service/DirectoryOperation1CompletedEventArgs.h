/*
 * Completion arguments with an optional text result; the constructors come unchanged from the
 * base.
 */
#pragma once

#include "service/ResultCompletedEventArgs.h"

namespace hr {

class DirectoryOperation1CompletedEventArgs : public ResultCompletedEventArgs<std::optional<std::string>> {
  public:
    using ResultCompletedEventArgs::ResultCompletedEventArgs;
};

}  // namespace hr
