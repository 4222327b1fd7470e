/*
 * Describes one piece of a web page to the UI driver and passes actions on it back to the page.
 * The data is a snapshot taken when the element was built, and nothing here refreshes it. Click,
 * Fill and PressReturn first check the role, then call the function supplied by the web view,
 * whose empty answer means success and whose other answers give the reason for a failure.
 */
#include "platform/ui/UIWebPageElement.h"

#include <algorithm>

#include "platform/core/Utf8.h"

namespace platform {

UIWebPageElement::UIWebPageElement(std::weak_ptr<UIView> page, Data data, Actions actions)
    : page_(std::move(page)), data_(std::move(data)), actions_(std::move(actions)) {
    // Only fields and buttons carry their page name as identifier; links and plain text are known
    // by what they show.
    if (data_.ElementRole == Role::Field || data_.ElementRole == Role::Button)
        SetAccessibilityIdentifier(data_.Name);
}

bool UIWebPageElement::Tappable() const {
    return data_.ElementRole == Role::Link || data_.ElementRole == Role::Button ||
           data_.ElementRole == Role::Field;
}

std::string UIWebPageElement::Click() const {
    if (!Tappable()) return "it is not a link, button or field";
    // Calling an empty std::function would throw, so a missing action is answered with a reason.
    return actions_.Click ? actions_.Click(*this) : "the page is gone";
}

std::string UIWebPageElement::Fill(const std::string& text) const {
    if (data_.ElementRole != Role::Field) return "it takes no text";
    return actions_.Fill ? actions_.Fill(*this, text) : "the page is gone";
}

std::string UIWebPageElement::PressReturn() const {
    if (data_.ElementRole != Role::Field) return "it takes no text";
    return actions_.Return ? actions_.Return(*this) : "the page is gone";
}

// Clips the element to the view and takes the centre of what is left. With a rect at (-20, 10) of
// size 100 by 30 in a view 320 wide and 480 high, x runs from 0 to 80 and y from 10 to 40, which
// gives (40, 25).
std::optional<CGPoint> UIWebPageElement::TouchPoint() const {
    auto page = Page();
    if (!page) return std::nullopt;
    const CGSize size = page->Bounds().Size;
    const CGRect& rect = data_.Rect;
    const CGFloat left = std::max<CGFloat>(rect.GetMinX(), 0);
    const CGFloat top = std::max<CGFloat>(rect.GetMinY(), 0);
    const CGFloat right = std::min<CGFloat>(rect.GetMaxX(), size.Width);
    const CGFloat bottom = std::min<CGFloat>(rect.GetMaxY(), size.Height);
    // Also catches elements of no width or height, which have no point to touch.
    if (right <= left || bottom <= top) return std::nullopt;
    return CGPoint((left + right) / 2, (top + bottom) / 2);
}

UIViewDescription UIWebPageElement::Describe() const {
    UIViewDescription description;
    switch (data_.ElementRole) {
        case Role::Title:
            description.Kind = "page title";
            description.Text = data_.Text;
            break;
        case Role::Text:
            description.Kind = "text";
            description.Text = data_.Text;
            break;
        case Role::Loading:
            description.Kind = "loading";
            description.Text = data_.Text;
            break;
        case Role::Note:
            // A note gives its words as the kind and leaves Text empty.
            description.Kind = data_.Text;
            break;
        case Role::Link:
            description.Kind = "link";
            description.Text = data_.Text;
            break;
        case Role::Button:
            description.Kind = "page button";
            description.Text = data_.Text;
            break;
        case Role::Field: {
            description.Kind = "page field";
            // For these two the state says it all; the value is not shown.
            if (data_.Type == "checkbox" || data_.Type == "radio") {
                description.State.push_back(data_.Type);
                if (data_.Checked) description.State.push_back("checked");
            } else if (data_.Type == "password") {
                // The password itself stays out of the description; only its masked form goes in.
                description.Text = MaskedText(data_.Value);
                description.State.push_back("secure");
            } else {
                description.Text = data_.Value;
            }
            if (!data_.Label.empty()) description.Detail = "label " + UIViewDescription::Quote(data_.Label);
            if (data_.Focused) description.State.push_back("editing");
            break;
        }
    }
    if (data_.Disabled) description.State.push_back("disabled");
    return description;
}

}  // namespace platform
