/*
 * Completion arguments whose Result reads the first returned value as a boolean.
 */
#pragma once

#include "service/ResultCompletedEventArgs.h"

namespace hr {

class UploadPictureCompletedEventArgs : public ResultCompletedEventArgs<bool> {
  public:
    using ResultCompletedEventArgs::ResultCompletedEventArgs;
};

}  // namespace hr
