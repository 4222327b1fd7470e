/*
 * Shows a column of buttons along the bottom edge of the alert window and reports which one was
 * chosen. Titles live in buttons_, and Rebuild turns them into fresh button views whenever the
 * sheet is shown or gains a button on screen. A tap runs from the button's callback to
 * ButtonTapped, which raises Clicked and then goes through the same dismissal that code can call
 * directly.
 */
#include "platform/ui/UIActionSheet.h"

#include <stdexcept>

#include "platform/core/Environment.h"
#include "platform/ui/SharedFrom.h"
#include "platform/ui/UIAlertButton.h"
#include "platform/ui/UIKitState.h"
#include "platform/ui/UIWindow.h"

namespace platform {

namespace {
constexpr CGFloat SheetButtonHeight = 44;
}

UIActionSheet::UIActionSheet(std::string title, std::string cancelButtonTitle,
                             std::string destructiveButtonTitle, std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)) {
    // Indices follow the order of adding: with a destructive title, two others and a cancel title
    // they are 0, 1 and 2, and 3.
    if (!destructiveButtonTitle.empty()) destructiveIndex_ = AddButton(std::move(destructiveButtonTitle));
    for (auto& other : otherButtonTitles) AddButton(std::move(other));
    if (!cancelButtonTitle.empty()) cancelIndex_ = AddButton(std::move(cancelButtonTitle));
    SetBackgroundColor(UIColor::White());
}

long UIActionSheet::AddButton(std::string title) {
    buttons_.push_back(std::move(title));
    // False during construction, as the sheet has no superview yet, so the constructor's calls
    // only collect titles.
    if (Visible()) Rebuild();
    return static_cast<long>(buttons_.size()) - 1;
}

const std::string& UIActionSheet::ButtonTitle(long index) const {
    if (index < 0 || index >= ButtonCount())
        throw std::out_of_range("the sheet has no button with that index");
    return buttons_[static_cast<std::size_t>(index)];
}

void UIActionSheet::Rebuild() {
    // Loops over a copy, because each removal changes the list of subviews.
    for (const auto& subview : std::vector(Subviews())) subview->RemoveFromSuperview();
    auto window = UIKitState::Current().AlertWindow();
    const CGRect bounds = window->Bounds();
    // The sheet owns its buttons, so a strong pointer in their callbacks would form a cycle and
    // keep the sheet alive forever.
    std::weak_ptr<UIActionSheet> self = SharedFrom<UIActionSheet>(this);
    // A title reserves one row. With a title and three buttons, y runs from 44 to 176, so in a
    // window 480 high the sheet's top is at 304.
    CGFloat y = title_.empty() ? 0 : SheetButtonHeight;
    for (long i = 0; i < ButtonCount(); ++i) {
        // If both indices name the same button, cancel wins.
        const std::string role = i == cancelIndex_ ? "cancel" : i == destructiveIndex_ ? "destructive" : "";
        auto button = std::make_shared<UIAlertButton>(i, buttons_[static_cast<std::size_t>(i)], role,
                                                      [self](long index) {
                                                          if (auto sheet = self.lock())
                                                              sheet->ButtonTapped(index);
                                                      });
        button->SetFrame({0, y, bounds.Width(), SheetButtonHeight});
        AddSubview(button);
        y += SheetButtonHeight;
    }
    SetFrame({0, bounds.Height() - y, bounds.Width(), y});
}

// The view argument is ignored: the sheet takes its place and width from the alert window.
void UIActionSheet::ShowInView(const std::shared_ptr<UIView>&) {
    if (Visible()) return;
    Rebuild();
    UIKitState::Current().AlertWindow()->AddSubview(SharedFrom<UIActionSheet>(this));
}

bool UIActionSheet::Visible() const {
    auto superview = Superview();
    // HasCurrent is tested before Current is used, so the answer is false when there is no
    // environment.
    return superview && Environment::HasCurrent() && superview == UIKitState::Current().AlertWindow();
}

void UIActionSheet::ButtonTapped(long index) {
    auto self = SharedFrom<UIActionSheet>(this);
    Clicked.Raise(self, index);
    // Does nothing if a Clicked handler has already closed the sheet, so Dismissed is not raised
    // twice for one tap.
    DismissWithClickedButtonIndex(index, true);
}

void UIActionSheet::DismissWithClickedButtonIndex(long index, bool) {
    if (!Visible()) return;
    // Taken before the removal, since the window may hold the last other reference, and passed to
    // the handlers as the sender.
    auto self = SharedFrom<UIActionSheet>(this);
    RemoveFromSuperview();
    Dismissed.Raise(self, index);
}

UIViewDescription UIActionSheet::Describe() const {
    UIViewDescription description;
    description.Kind = "action sheet";
    description.Text = title_;
    return description;
}

}  // namespace platform
