/*
 * Shows one bar entry, taps it and describes it, in one of two modes. Either it follows a
 * UIBarButtonItem, held weakly, or it is driven by callbacks; a set text_ callback selects the
 * second mode in both PerformTap and Describe.
 */
#include "platform/ui/UIBarItemView.h"

#include "platform/ui/SharedFrom.h"

namespace platform {

UIBarItemView::UIBarItemView(const std::shared_ptr<UIBarButtonItem>& item)
    : item_(item), kind_("bar button") {
    // Decided once, as an item's system item has no setter. The item must not be null.
    if (item->IsSpace()) SetUserInteractionEnabled(false);
}

// The text callback must not be empty, or the view counts as following an item it does not have.
UIBarItemView::UIBarItemView(std::string kind, std::function<std::string()> text,
                             std::function<std::vector<std::string>()> state, std::function<void()> action)
    : kind_(std::move(kind)), text_(std::move(text)), state_(std::move(state)), action_(std::move(action)) {}

void UIBarItemView::PerformTap() {
    // Keeps the view alive while the handler runs, which may remove it from its bar.
    auto keep = SharedFrom<UIBarItemView>(this);
    if (text_) {
        if (Enabled() && action_) action_();
        return;
    }
    auto item = item_.lock();
    if (!item || !item->Enabled() || item->IsSpace()) return;
    item->Clicked.Raise(item);
}

UIViewDescription UIBarItemView::Describe() const {
    UIViewDescription description;
    description.Kind = kind_;
    if (text_) {
        description.Text = text_();
        description.Detail = detail_;
        if (state_) description.State = state_();
        if (!Enabled()) description.State.push_back("disabled");
        return description;
    }
    auto item = item_.lock();
    if (!item || item->IsSpace()) {
        description.Listed = false;
        return description;
    }
    // An item with only an image gets no Text; its file name goes to Detail and ImageName instead.
    if (!item->Title().empty() || item->SystemItem()) {
        description.Text = item->DisplayText();
        if (item->Image() && !item->Image()->FileName().empty())
            description.Detail = "image " + UIViewDescription::Quote(item->Image()->FileName());
    } else if (item->Image()) {
        description.Detail = "image " + UIViewDescription::Quote(item->Image()->FileName());
        description.ImageName = item->Image()->FileName();
    }
    if (item->Style() == UIBarButtonItemStyle::Done) description.State.push_back("done");
    if (!item->Enabled()) description.State.push_back("disabled");
    return description;
}

}  // namespace platform
