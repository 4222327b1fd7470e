#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

class Environment;
class UIApplication;
class UIDevice;
class UIScreen;
class UIView;
class UIViewController;
class UIWindow;

// The UI state of one running platform (one Environment service): the shared application,
// the main screen, the device, the alert window, the first responder and the pending update
// of which screens appear. A fresh environment starts clean; a restart is a second start.
class UIKitState {
  public:
    explicit UIKitState(Environment& env);
    ~UIKitState();
    UIKitState(const UIKitState&) = delete;
    UIKitState& operator=(const UIKitState&) = delete;

    // The state of Environment::Current().
    static UIKitState& Current();
    Environment& Env() { return env_; }

    // Made on first use; any thread.
    std::shared_ptr<UIApplication> Application();
    // Replaces the shared application (the process entry installs the principal class).
    void SetApplication(std::shared_ptr<UIApplication> application);
    std::shared_ptr<UIScreen> MainScreen();
    std::shared_ptr<UIDevice> CurrentDevice();
    // The window alerts and action sheets stand in, above every application window.
    std::shared_ptr<UIWindow> AlertWindow();

    std::shared_ptr<UIView> FirstResponder() const { return firstResponder_.lock(); }
    void SetFirstResponder(const std::shared_ptr<UIView>& view) { firstResponder_ = view; }

    // Screens appear and disappear in one step posted to the main loop after a change of the
    // controller hierarchy (push, pop, present, tab switch, root change, a window shown).
    void RequestAppearanceUpdate(bool animated);
    // Counts hierarchy changes, so an update can see that loading a view changed it.
    std::uint64_t Generation() const { return generation_; }
    // Runs after the next appearance update (present and dismiss completions).
    void AfterAppearanceUpdate(std::function<void()> step);

    // Controllers whose views are loaded, for memory warnings.
    void RegisterController(const std::shared_ptr<UIViewController>& controller);
    std::vector<std::shared_ptr<UIViewController>> LoadedControllers();

  private:
    void UpdateAppearance();

    Environment& env_;
    std::mutex applicationMutex_;
    std::shared_ptr<UIApplication> application_;
    std::shared_ptr<UIScreen> screen_;
    std::shared_ptr<UIDevice> device_;
    std::shared_ptr<UIWindow> alertWindow_;
    std::weak_ptr<UIView> firstResponder_;
    bool updatePosted_ = false;
    bool animated_ = false;
    std::uint64_t generation_ = 0;
    std::vector<std::function<void()>> afterUpdate_;
    std::vector<std::weak_ptr<UIViewController>> controllers_;
    std::vector<std::weak_ptr<UIWindow>> shownWindows_;
};

}  // namespace platform
