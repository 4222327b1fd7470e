/*
 * Shows a message as a banner where the system supports it and otherwise as a toast.
 */
#include "views/MessageBanner.h"

#include <memory>

#include "platform/ui/UIDevice.h"
#include "platform/ui/UIMessageBannerManager.h"
#include "views/ToastView.h"

namespace hr {

using namespace platform;

bool MessageBanner::IsBannerSupported() {
    return UIDevice::CurrentDevice()->CheckSystemVersion(7, 0);
}

void MessageBanner::Show(const std::string& title, const std::string& text, std::int32_t kind) {
    if (IsBannerSupported()) {
        auto& banners = UIMessageBannerManager::SharedInstance();
        banners.HideAll();
        // The number is cast unchecked, so callers must pass a value that UIMessageBannerKind
        // defines.
        banners.ShowMessage(title, text, static_cast<UIMessageBannerKind>(kind));
        return;
    }
    // The toast has no place for title or kind; both are dropped.
    std::make_shared<ToastView>(text, FallbackToastMs)->SetGravity(ToastGravity::Bottom, 0, 10)->Show();
}

}  // namespace hr
