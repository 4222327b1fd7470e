#pragma once

#include <memory>
#include <string>

#include "platform/ui/UIControl.h"
#include "platform/ui/UIView.h"

namespace platform {

class UIViewController;

// What an interface file's builder works with while it builds a controller's views: the
// root view, and the binding of outlets and actions by name.
class InterfaceFile {
  public:
    InterfaceFile(UIViewController& owner, std::shared_ptr<UIView> view);

    UIViewController& Owner() const { return owner_; }
    const std::shared_ptr<UIView>& View() const { return view_; }
    // Replaces the root view (a white view over the main screen's bounds to begin with).
    void SetView(std::shared_ptr<UIView> view) { view_ = std::move(view); }

    // Binds a view under an outlet name: the owner's outlet table, the view's accessibility
    // identifier (when it has none) and, when the owner exports it, the setter selector
    // ("btnLogin" -> "setBtnLogin:") with the view as its argument. Returns the view.
    template <typename T>
    std::shared_ptr<T> Outlet(const std::string& name, std::shared_ptr<T> view) {
        BindOutlet(name, view);
        return view;
    }
    // Sends the owner's action (its exported selector, e.g. "TextFieldDidEndOnExit:") with the
    // control as sender on each event of the mask.
    void Action(const std::shared_ptr<UIControl>& control, UIControlEvent events,
                const std::string& selector);

    // "btnLogin" -> "setBtnLogin:".
    static std::string SetterSelector(const std::string& outletName);

  private:
    void BindOutlet(const std::string& name, const std::shared_ptr<UIView>& view);

    UIViewController& owner_;
    std::shared_ptr<UIView> view_;
};

}  // namespace platform
