/*
 * Looks up the main screen in the current UIKitState.
 */
#include "platform/ui/UIScreen.h"

#include "platform/ui/UIKitState.h"

namespace platform {

std::shared_ptr<UIScreen> UIScreen::MainScreen() {
    return UIKitState::Current().MainScreen();
}

}  // namespace platform
