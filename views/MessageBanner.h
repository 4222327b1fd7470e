#pragma once

#include <cstdint>
#include <string>

namespace hr {

// How screens report service and network outcomes: a banner of the platform's banner view,
// or, on systems older than 7.0, the text alone as a bottom toast. Main thread only.
class MessageBanner {
  public:
    static constexpr std::int32_t ErrorKind = 0;
    static constexpr std::int32_t SuccessKind = 1;
    static constexpr std::int32_t InformationKind = 2;
    static constexpr std::int32_t FallbackToastMs = 5000;

    MessageBanner() = delete;

    // True from system version 7.0.
    static bool IsBannerSupported();
    // Hides every banner on show first, so only the newest message stands.
    static void Show(const std::string& title, const std::string& text, std::int32_t kind);
};

}  // namespace hr
