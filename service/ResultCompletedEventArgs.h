#pragma once

#include <optional>
#include <string>
#include <type_traits>

#include "platform/soap/AsyncCompletedEventArgs.h"
#include "platform/soap/SoapValue.h"

namespace hr {

// Completed-event arguments that carry one result: the results array the end adapter made,
// and Result, which raises the call's failure when there is one.
template <typename TResult>
class ResultCompletedEventArgs : public platform::AsyncCompletedEventArgs {
  public:
    ResultCompletedEventArgs(platform::ObjectArray results, std::exception_ptr error, bool cancelled,
                             std::any userState)
        : AsyncCompletedEventArgs(std::move(error), cancelled, std::move(userState)),
          results_(std::move(results)) {}

    TResult Result() const {
        RaiseExceptionIfNecessary();
        if constexpr (std::is_same_v<TResult, bool>) {
            return platform::SoapValueAsBoolean(results_.at(0));
        } else {
            return platform::SoapValueAsText(results_.at(0));
        }
    }

  private:
    platform::ObjectArray results_;
};

}  // namespace hr
