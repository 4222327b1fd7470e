/*
 * Connects control events with their handlers and keeps the enabled, selected and highlighted
 * flags. EventsOf turns an event mask into the control's own event objects, and both AddTarget and
 * SendActionsForControlEvents rest on it. An AddTarget call records its subscriptions under one
 * id, which RemoveTarget uses to undo them together. A tap enters at PerformTap, which flips the
 * highlight and raises the touch events; flag changes reach subclasses through StateChanged.
 */
#include "platform/ui/UIControl.h"

#include "platform/ui/SharedFrom.h"

namespace platform {

std::vector<UIControl::ControlEvent*> UIControl::EventsOf(UIControlEvent events) {
    const auto mask = static_cast<std::uint32_t>(events);
    const std::pair<UIControlEvent, ControlEvent*> table[] = {
        {UIControlEvent::TouchDown, &TouchDown},
        {UIControlEvent::TouchUpInside, &TouchUpInside},
        {UIControlEvent::TouchUpOutside, &TouchUpOutside},
        {UIControlEvent::TouchCancel, &TouchCancel},
        {UIControlEvent::ValueChanged, &ValueChanged},
        {UIControlEvent::EditingDidBegin, &EditingDidBegin},
        {UIControlEvent::EditingChanged, &EditingChanged},
        {UIControlEvent::EditingDidEnd, &EditingDidEnd},
        {UIControlEvent::EditingDidEndOnExit, &EditingDidEndOnExit},
    };
    std::vector<ControlEvent*> found;
    // Bits without an entry in the table, such as the drag events, select nothing, so
    // AllTouchEvents (0xFFF) yields four events. The table must stay in bit order, because events
    // are raised in the order found.
    for (const auto& [bit, event] : table)
        if ((mask & static_cast<std::uint32_t>(bit)) != 0) found.push_back(event);
    return found;
}

UIControl::TargetId UIControl::AddTarget(Handler handler, UIControlEvent events) {
    // Ids start at 1 and are not reused; a mask that selects nothing still gets an id.
    const TargetId id = ++nextTarget_;
    auto& subscriptions = targets_[id];
    for (auto* event : EventsOf(events)) subscriptions.emplace_back(event, event->Subscribe(handler));
    return id;
}

UIControl::TargetId UIControl::AddTarget(const std::shared_ptr<NSObject>& target, const std::string& selector,
                                         UIControlEvent events) {
    std::weak_ptr<NSObject> weakTarget = target;
    return AddTarget(
        [weakTarget, selector](const std::shared_ptr<UIControl>& sender) {
            // Once the target is gone the lock fails and the event passes without an action.
            if (auto object = weakTarget.lock())
                object->PerformSelector(selector, {std::any(std::static_pointer_cast<NSObject>(sender))});
        },
        events);
}

bool UIControl::RemoveTarget(TargetId id) {
    auto it = targets_.find(id);
    if (it == targets_.end()) return false;
    for (auto& [event, token] : it->second) event->Unsubscribe(token);
    targets_.erase(it);
    return true;
}

void UIControl::SendActionsForControlEvents(UIControlEvent events) {
    for (auto* event : EventsOf(events)) Raise(*event);
}

void UIControl::Raise(ControlEvent& event) {
    // Holds the control during the raise, since a handler may drop the last other reference.
    auto self = SharedFrom<UIControl>(this);
    event.Raise(self);
}

void UIControl::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    StateChanged();
}

void UIControl::SetSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    StateChanged();
}

void UIControl::SetHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    StateChanged();
}

UIControlState UIControl::State() const {
    // Flags combine: disabled and selected give 2 | 4 = 6; with no flag set the result is 0, which
    // is Normal.
    std::uint32_t state = 0;
    if (highlighted_) state |= static_cast<std::uint32_t>(UIControlState::Highlighted);
    if (!enabled_) state |= static_cast<std::uint32_t>(UIControlState::Disabled);
    if (selected_) state |= static_cast<std::uint32_t>(UIControlState::Selected);
    return static_cast<UIControlState>(state);
}

void UIControl::PerformTap() {
    if (!enabled_) return;
    // Keeps the control alive across both raises, as a TouchDown handler may remove it.
    auto keep = SharedFrom<UIControl>(this);
    SetHighlighted(true);
    Raise(TouchDown);
    // The highlight ends before TouchUpInside, so its handlers see the control without it.
    SetHighlighted(false);
    Raise(TouchUpInside);
}

UIViewDescription UIControl::Describe() const {
    auto description = UIView::Describe();
    if (description.Kind == "view") description.Kind = "control";
    description.Listed = true;
    if (!enabled_) description.State.push_back("disabled");
    if (selected_) description.State.push_back("selected");
    return description;
}

}  // namespace platform
