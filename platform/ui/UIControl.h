#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Event.h"
#include "platform/ui/UIView.h"

namespace platform {

// Control event bits, as masks for AddTarget.
enum class UIControlEvent : std::uint32_t {
    TouchDown = 1u << 0,
    TouchDownRepeat = 1u << 1,
    TouchDragInside = 1u << 2,
    TouchDragOutside = 1u << 3,
    TouchDragEnter = 1u << 4,
    TouchDragExit = 1u << 5,
    TouchUpInside = 1u << 6,
    TouchUpOutside = 1u << 7,
    TouchCancel = 1u << 8,
    ValueChanged = 1u << 12,
    EditingDidBegin = 1u << 16,
    EditingChanged = 1u << 17,
    EditingDidEnd = 1u << 18,
    EditingDidEndOnExit = 1u << 19,
    AllTouchEvents = 0xFFFu,
    AllEditingEvents = 0xF0000u,
    AllEvents = 0xFFFFFFFFu
};
constexpr UIControlEvent operator|(UIControlEvent a, UIControlEvent b) {
    return static_cast<UIControlEvent>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

// Control state bits; titles, colours and images are kept per state.
enum class UIControlState : std::uint32_t { Normal = 0, Highlighted = 1, Disabled = 2, Selected = 4 };
constexpr UIControlState operator|(UIControlState a, UIControlState b) {
    return static_cast<UIControlState>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

class UIControl;

// The sender an action bound by selector receives as its first argument.
template <typename T>
std::shared_ptr<T> ActionSender(const NSObject::SelectorArgs& args) {
    if (args.empty()) return nullptr;
    if (const auto* object = std::any_cast<std::shared_ptr<NSObject>>(&args.front()))
        return std::dynamic_pointer_cast<T>(*object);
    return nullptr;
}

// A view that turns touches and edits into control events. Handlers receive the sender;
// several handlers per event run in the order they were added, a duplicate runs twice.
class UIControl : public UIView {
  public:
    using ControlEvent = Event<const std::shared_ptr<UIControl>&>;
    using Handler = ControlEvent::Handler;
    using TargetId = std::uint64_t;

    UIControl() = default;
    explicit UIControl(CGRect frame) : UIView(frame) {}

    ControlEvent TouchDown;
    ControlEvent TouchUpInside;
    ControlEvent TouchUpOutside;
    ControlEvent TouchCancel;
    ControlEvent ValueChanged;
    ControlEvent EditingDidBegin;
    ControlEvent EditingChanged;
    ControlEvent EditingDidEnd;
    // The return key of a text field.
    ControlEvent EditingDidEndOnExit;

    // Subscribes the handler to every event of the mask; the id removes all of them.
    TargetId AddTarget(Handler handler, UIControlEvent events);
    // Sends the action to the target (held weakly) on every event of the mask: the target's
    // exported selector runs with the sender (an std::shared_ptr<NSObject>, see ActionSender).
    // A target that does not export the selector fails with std::invalid_argument when the
    // event comes, as an unrecognised selector does.
    TargetId AddTarget(const std::shared_ptr<NSObject>& target, const std::string& selector,
                       UIControlEvent events);
    bool RemoveTarget(TargetId id);
    // Raises the events of the mask, in bit order.
    void SendActionsForControlEvents(UIControlEvent events);

    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);
    bool Selected() const { return selected_; }
    virtual void SetSelected(bool selected);
    bool Highlighted() const { return highlighted_; }
    virtual void SetHighlighted(bool highlighted);
    UIControlState State() const;

    UIViewDescription Describe() const override;

  protected:
    friend class UIDriver;
    // What a person's tap does: touch down, then touch up inside. A disabled control does nothing.
    virtual void PerformTap();
    // Called after enabled, selected or highlighted changed.
    virtual void StateChanged() {}
    void Raise(ControlEvent& event);

  private:
    std::vector<ControlEvent*> EventsOf(UIControlEvent events);

    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    TargetId nextTarget_ = 0;
    std::map<TargetId, std::vector<std::pair<ControlEvent*, ControlEvent::Token>>> targets_;
};

}  // namespace platform
