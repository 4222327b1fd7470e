/*
 * Shows a centred box with optional text fields and a column of buttons in the alert window, and
 * reports the choice to a delegate and to events. The style decides fields_, the titles fill
 * buttons_, and Rebuild lays both out on Show or on a change while visible. A tap reaches
 * ButtonTapped, which reports the click and then dismisses; a direct dismissal skips the click. At
 * both stages the delegate hears before the event handlers.
 */
#include "platform/ui/UIAlertView.h"

#include <stdexcept>

#include "platform/core/Environment.h"
#include "platform/ui/SharedFrom.h"
#include "platform/ui/UIAlertButton.h"
#include "platform/ui/UIKitState.h"
#include "platform/ui/UIWindow.h"

namespace platform {

namespace {
constexpr CGFloat AlertWidth = 270;
constexpr CGFloat AlertButtonHeight = 44;
constexpr CGFloat FieldHeight = 30;
}  // namespace

UIAlertView::UIAlertView(std::string title, std::string message,
                         std::shared_ptr<UIAlertViewDelegate> delegate, std::string cancelButtonTitle,
                         std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), message_(std::move(message)), delegate_(std::move(delegate)) {
    // Cancel is added first here, so with a cancel title and two others the indices are 0, 1 and
    // 2; without a cancel title the others start at 0.
    if (!cancelButtonTitle.empty()) cancelIndex_ = AddButton(std::move(cancelButtonTitle));
    for (auto& other : otherButtonTitles) AddButton(std::move(other));
    SetBackgroundColor(UIColor::White());
}

void UIAlertView::SetAlertViewStyle(UIAlertViewStyle style) {
    style_ = style;
    // Setting a style, even the current one, drops the old fields together with the text typed
    // into them.
    for (const auto& field : fields_) field->RemoveFromSuperview();
    fields_.clear();
    auto makeField = [this](bool secure) {
        auto field = std::make_shared<UITextField>(CGRect(0, 0, AlertWidth - 30, FieldHeight));
        field->SetSecureTextEntry(secure);
        field->SetBorderStyle(UITextBorderStyle::Line);
        fields_.push_back(field);
    };
    switch (style) {
        case UIAlertViewStyle::PlainTextInput:
            makeField(false);
            break;
        case UIAlertViewStyle::SecureTextInput:
            makeField(true);
            break;
        case UIAlertViewStyle::LoginAndPasswordInput:
            // The order fixes the indices for GetTextField: 0 is the plain login field, 1 the
            // secure password field.
            makeField(false);
            makeField(true);
            break;
        case UIAlertViewStyle::Default:
            break;
    }
    // A visible alert must be laid out again, as the number of fields changes its height and moves
    // the buttons.
    if (Visible()) Rebuild();
}

long UIAlertView::AddButton(std::string title) {
    buttons_.push_back(std::move(title));
    if (Visible()) Rebuild();
    return static_cast<long>(buttons_.size()) - 1;
}

const std::string& UIAlertView::ButtonTitle(long index) const {
    if (index < 0 || index >= ButtonCount())
        throw std::out_of_range("the alert has no button with that index");
    return buttons_[static_cast<std::size_t>(index)];
}

// Searches instead of assuming index 1, because cancel may sit anywhere or be absent. With cancel
// at 0 and one more button the answer is 1; with cancel alone it is NoButton.
long UIAlertView::FirstOtherButtonIndex() const {
    for (long i = 0; i < ButtonCount(); ++i)
        if (i != cancelIndex_) return i;
    return NoButton;
}

std::shared_ptr<UITextField> UIAlertView::GetTextField(long index) const {
    if (index < 0 || index >= static_cast<long>(fields_.size()))
        throw std::out_of_range("the alert's style has no text field with that index");
    return fields_[static_cast<std::size_t>(index)];
}

void UIAlertView::Rebuild() {
    // This takes the text fields out too, but fields_ still owns them, so their text survives and
    // they are added again below. Buttons are made anew. The copy is needed because removal
    // changes the list being walked.
    for (const auto& subview : std::vector(Subviews())) subview->RemoveFromSuperview();
    // y is the running height. One field and two buttons give 20 + 38 + 88 = 146, which becomes
    // the frame's height; title and message take no room of their own.
    CGFloat y = 20;
    for (const auto& field : fields_) {
        field->SetFrame({15, y, AlertWidth - 30, FieldHeight});
        AddSubview(field);
        y += FieldHeight + 8;
    }
    // Weak, because the alert owns the buttons that hold this callback, and a strong pointer would
    // be a cycle.
    std::weak_ptr<UIAlertView> self = SharedFrom<UIAlertView>(this);
    for (long i = 0; i < ButtonCount(); ++i) {
        auto button = std::make_shared<UIAlertButton>(i, buttons_[static_cast<std::size_t>(i)],
                                                      i == cancelIndex_ ? "cancel" : "", [self](long index) {
                                                          if (auto alert = self.lock())
                                                              alert->ButtonTapped(index);
                                                      });
        button->SetFrame({0, y, AlertWidth, AlertButtonHeight});
        AddSubview(button);
        y += AlertButtonHeight;
    }
    auto window = UIKitState::Current().AlertWindow();
    const CGRect bounds = window->Bounds();
    // Centres the box: in a window 320 wide the left edge is (320 - 270) / 2 = 25.
    SetFrame({(bounds.Width() - AlertWidth) / 2, (bounds.Height() - y) / 2, AlertWidth, y});
}

void UIAlertView::Show() {
    if (Visible()) return;
    auto window = UIKitState::Current().AlertWindow();
    // Laid out before it joins the window, so the alert already has its frame and subviews when it
    // appears.
    Rebuild();
    window->AddSubview(SharedFrom<UIAlertView>(this));
    // Focus comes last, once the first field is inside the window.
    if (!fields_.empty()) fields_.front()->BecomeFirstResponder();
}

bool UIAlertView::Visible() const {
    auto superview = Superview();
    // On screen means being a direct child of the current alert window; without a current
    // environment the answer is false.
    return superview && Environment::HasCurrent() && superview == UIKitState::Current().AlertWindow();
}

void UIAlertView::ButtonTapped(long index) {
    auto self = SharedFrom<UIAlertView>(this);
    // The alert is still visible while click handlers run, so they can read its text fields or
    // dismiss it themselves.
    if (delegate_) delegate_->Clicked(*this, index);
    Clicked.Raise(self, index);
    DismissWithClickedButtonIndex(index, true);
}

void UIAlertView::DismissWithClickedButtonIndex(long index, bool) {
    // Covers an alert that was never shown or that a click handler already closed, so neither the
    // delegate nor the event hears of a dismissal twice.
    if (!Visible()) return;
    // Keeps the alert alive after the window lets go of it, because the delegate and the event
    // still use it below.
    auto self = SharedFrom<UIAlertView>(this);
    RemoveFromSuperview();
    if (delegate_) delegate_->Dismissed(*this, index);
    Dismissed.Raise(self, index);
}

UIViewDescription UIAlertView::Describe() const {
    UIViewDescription description;
    description.Kind = "alert";
    description.Text = title_;
    // An empty message leaves Detail unset.
    if (!message_.empty()) description.Detail = "message " + UIViewDescription::Quote(message_);
    return description;
}

}  // namespace platform
