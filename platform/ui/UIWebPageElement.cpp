#include "platform/ui/UIWebPageElement.h"

#include <algorithm>


namespace platform {

UIWebPageElement::UIWebPageElement(std::weak_ptr<UIView> page, Data data, Actions actions)
    : page_(std::move(page)), data_(std::move(data)), actions_(std::move(actions)) {
    if (data_.ElementRole == Role::Field || data_.ElementRole == Role::Button)
        SetAccessibilityIdentifier(data_.Name);
}

bool UIWebPageElement::Tappable() const {
    return data_.ElementRole == Role::Link || data_.ElementRole == Role::Button ||
           data_.ElementRole == Role::Field;
}

std::string UIWebPageElement::Click() const {
    if (!Tappable()) return "it is not a link, button or field";
    return actions_.Click ? actions_.Click(*this) : "the page is gone";
}

std::string UIWebPageElement::Fill(const std::string& text) const {
    if (data_.ElementRole != Role::Field) return "it takes no text";
    return actions_.Fill ? actions_.Fill(*this, text) : "the page is gone";
}

CGPoint UIWebPageElement::TouchPoint() const {
    CGPoint point = data_.Rect.Center();
    if (auto page = Page()) {
        const CGSize size = page->Bounds().Size;
        point.X = std::clamp<CGFloat>(point.X, 0, std::max<CGFloat>(0, size.Width - 1));
        point.Y = std::clamp<CGFloat>(point.Y, 0, std::max<CGFloat>(0, size.Height - 1));
    }
    return point;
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
        case Role::MoreText:
            description.Kind = "more text";
            description.Detail = data_.Text;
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
            if (data_.Type == "checkbox" || data_.Type == "radio") {
                description.State.push_back(data_.Type);
                if (data_.Checked) description.State.push_back("checked");
            } else if (data_.Type == "password") {
                std::string bullets;
                for (std::size_t i = 0; i < data_.Value.size(); ++i)
                    if ((static_cast<unsigned char>(data_.Value[i]) & 0xc0) != 0x80) bullets += "\u2022";
                description.Text = bullets;
                description.State.push_back("secure");
            } else {
                description.Text = data_.Value;
            }
            if (!data_.Label.empty()) description.Detail = "label " + UIViewDescription::Quote(data_.Label);
            break;
        }
    }
    if (data_.Disabled) description.State.push_back("disabled");
    return description;
}

}  // namespace platform
