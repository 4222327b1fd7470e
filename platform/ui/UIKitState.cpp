/*
 * Makes the shared UI objects on first use and gathers changes of the controller hierarchy into a
 * single posted appearance update. A request raises the generation, merges its animated flag and
 * posts UpdateAppearance unless one is already waiting. The update then tells the windows and runs
 * the queued steps. The mutex covers the application pointer alone; the rest is plain state
 * without a lock.
 */
#include "platform/ui/UIKitState.h"

#include <algorithm>

#include "platform/core/Environment.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace platform {

UIKitState::UIKitState(Environment& env) : env_(env) {}

UIKitState::~UIKitState() = default;

UIKitState& UIKitState::Current() {
    return Environment::Current().Service<UIKitState>();
}

std::shared_ptr<UIApplication> UIKitState::Application() {
    std::lock_guard lock(applicationMutex_);
    if (!application_) application_ = std::make_shared<UIApplication>();
    return application_;
}

// Holders of the earlier application keep their object. After a null, the next Application() makes
// a plain UIApplication.
void UIKitState::SetApplication(std::shared_ptr<UIApplication> application) {
    std::lock_guard lock(applicationMutex_);
    application_ = std::move(application);
}

std::shared_ptr<UIScreen> UIKitState::MainScreen() {
    if (!screen_) screen_ = std::make_shared<UIScreen>();
    return screen_;
}

std::shared_ptr<UIDevice> UIKitState::CurrentDevice() {
    if (!device_) device_ = std::make_shared<UIDevice>();
    return device_;
}

std::shared_ptr<UIWindow> UIKitState::AlertWindow() {
    if (!alertWindow_) {
        alertWindow_ = std::make_shared<UIWindow>(MainScreen()->Bounds());
        // The qualified call runs UIView's own SetHidden, even where UIWindow overrides it.
        alertWindow_->UIView::SetHidden(false);
    }
    return alertWindow_;
}

void UIKitState::RequestAppearanceUpdate(bool animated) {
    ++generation_;
    // One animated request is enough: false, true, false before the update runs still gives an
    // animated update.
    animated_ = animated_ || animated;
    if (updatePosted_) return;
    updatePosted_ = true;
    env_.MainLoop().Post([this] { UpdateAppearance(); });
}

void UIKitState::AfterAppearanceUpdate(std::function<void()> step) {
    afterUpdate_.push_back(std::move(step));
    // Without a waiting update the step would have nothing to run it, so one is posted, which also
    // raises Generation().
    if (!updatePosted_) RequestAppearanceUpdate(false);
}

void UIKitState::UpdateAppearance() {
    // Flag and steps are taken before any window is told, so a request made during this update
    // posts another and its steps wait for that one.
    updatePosted_ = false;
    const bool animated = animated_;
    animated_ = false;
    auto after = std::move(afterUpdate_);
    afterUpdate_.clear();
    std::vector<std::shared_ptr<UIWindow>> windows;
    {
        auto application = Application();
        windows = application->Windows();
        // Windows hidden since the last step still let their screens disappear.
        for (const auto& weak : shownWindows_)
            if (auto window = weak.lock();
                window && std::find(windows.begin(), windows.end(), window) == windows.end())
                windows.push_back(window);
        // Rebuilt from the application's windows alone, so a window that left that list gets one
        // last update and then drops out.
        shownWindows_.clear();
        for (const auto& window : application->Windows()) shownWindows_.push_back(window);
    }
    for (const auto& window : windows) window->UpdateAppearance(animated);
    for (const auto& step : after) step();
}

void UIKitState::RegisterController(const std::shared_ptr<UIViewController>& controller) {
    // Dead entries are swept at each registration, which keeps the list from growing with
    // controllers long gone.
    std::erase_if(controllers_, [](const auto& weak) { return weak.expired(); });
    controllers_.push_back(controller);
}

std::vector<std::shared_ptr<UIViewController>> UIKitState::LoadedControllers() {
    std::vector<std::shared_ptr<UIViewController>> live;
    for (const auto& weak : controllers_)
        if (auto controller = weak.lock()) live.push_back(controller);
    return live;
}

}  // namespace platform
