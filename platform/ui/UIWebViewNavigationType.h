#pragma once

namespace platform {

// What started a navigation, as the should-start-load decision is told.
enum class UIWebViewNavigationType {
    LinkClicked = 0,
    FormSubmitted = 1,
    BackForward = 2,
    Reload = 3,
    FormResubmitted = 4,
    Other = 5
};

}  // namespace platform
