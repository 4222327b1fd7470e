/*
 * Hands the result of GetHeadImage, a text that may be absent, to subscribers.
 */
#pragma once

#include "service/ResultCompletedEventArgs.h"

namespace hr {

class GetHeadImageCompletedEventArgs : public ResultCompletedEventArgs<std::optional<std::string>> {
  public:
    using ResultCompletedEventArgs::ResultCompletedEventArgs;
};

}  // namespace hr
