/*
 * Connects built views to their controller by name. Outlets pass through BindOutlet, which records
 * the view and may call a setter on the owner; actions become targets on the control.
 */
#include "platform/ui/InterfaceFile.h"

#include <cctype>

#include "platform/ui/SharedFrom.h"
#include "platform/ui/UIViewController.h"

namespace platform {

InterfaceFile::InterfaceFile(UIViewController& owner, std::shared_ptr<UIView> view)
    : owner_(owner), view_(std::move(view)) {}

std::string InterfaceFile::SetterSelector(const std::string& outletName) {
    std::string selector = "set" + outletName + ":";
    // An empty name gives "set:", which has no letter to raise.
    if (!outletName.empty())
        selector[3] = static_cast<char>(std::toupper(static_cast<unsigned char>(selector[3])));
    return selector;
}

void InterfaceFile::BindOutlet(const std::string& name, const std::shared_ptr<UIView>& view) {
    if (view && view->AccessibilityIdentifier().empty()) view->SetAccessibilityIdentifier(name);
    owner_.SetOutlet(name, view);
    const auto setter = SetterSelector(name);
    // The any holds a shared pointer to NSObject, not to UIView, and an any_cast must name that
    // exact type.
    if (owner_.RespondsToSelector(setter))
        owner_.PerformSelector(setter, {std::any(std::static_pointer_cast<NSObject>(view))});
}

void InterfaceFile::Action(const std::shared_ptr<UIControl>& control, UIControlEvent events,
                           const std::string& selector) {
    auto owner = SharedFrom<NSObject>(&owner_);
    // Without a shared owner, as during its construction, the action is silently not bound.
    if (!control || !owner) return;
    control->AddTarget(owner, selector, events);
}

}  // namespace platform
