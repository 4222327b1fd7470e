#include "platform/ui/UIDriver.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UIAlertButton.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIBarItemView.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UIKitState.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace platform {

namespace {

std::string Describe(const std::shared_ptr<UIView>& view) {
    const auto description = view->Describe();
    std::string text = description.Kind;
    if (!view->AccessibilityIdentifier().empty()) text += " #" + view->AccessibilityIdentifier();
    if (!description.Text.empty()) text += " " + UIViewDescription::Quote(description.Text);
    return text;
}

bool IsShown(const UIView& view) {
    return !view.Hidden() && view.Alpha() >= 0.01;
}

}  // namespace

UIDriver::UIDriver(Environment& env) : env_(env) {}

void UIDriver::CheckThread() const {
    if (!env_.MainLoop().IsMainThread()) throw std::logic_error("the UI driver runs on the main thread");
}

std::vector<std::shared_ptr<UIWindow>> UIDriver::Windows() {
    return env_.Service<UIKitState>().Application()->Windows();
}

void UIDriver::Settle() {
    CheckThread();
    env_.MainLoop().RunPending();
    for (const auto& window : Windows()) window->LayoutIfNeeded();
    env_.Service<UIKitState>().AlertWindow()->LayoutIfNeeded();
}

std::string UIDriver::ScreenName(const UIViewController& controller) {
    auto exported = controller.ExportedClassName();
    if (!exported.empty()) return exported;
    const char* mangled = typeid(controller).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
    std::free(demangled);
    // Without namespaces.
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string UIDriver::Line(const UIViewDescription& description, const std::string& identifier) {
    std::string line = description.Kind;
    if (!identifier.empty()) line += " #" + identifier;
    if (!description.Text.empty()) line += " " + UIViewDescription::Quote(description.Text);
    if (!description.Detail.empty()) line += " " + description.Detail;
    if (!description.State.empty()) {
        line += " (";
        for (std::size_t i = 0; i < description.State.size(); ++i)
            line += (i ? ", " : "") + description.State[i];
        line += ")";
    }
    return line;
}

void UIDriver::Walk(const std::shared_ptr<UIView>& view, int depth, std::vector<Node>& nodes,
                    std::string* text) {
    if (view->Alpha() < 0.01) return;
    auto indent = [](int d) { return std::string(static_cast<std::size_t>(d) * 2, ' '); };
    // Screens are announced; the toolkit's own containers show through their bars.
    auto controller = view->OwningViewController();
    if (controller && (typeid(*controller) == typeid(UINavigationController) ||
                       typeid(*controller) == typeid(UITabBarController)))
        controller = nullptr;
    if (controller && !view->Hidden()) {
        if (text != nullptr) {
            std::string title = controller->Title();
            if (title.empty()) title = controller->NavigationItem()->Title();
            *text += indent(depth) + "screen " + ScreenName(*controller);
            if (!title.empty()) *text += " " + UIViewDescription::Quote(title);
            *text += "\n";
        }
        ++depth;
    }
    auto description = view->Describe();
    if (view->Hidden()) {
        if (description.Listed && text != nullptr) {
            description.State.push_back("hidden");
            *text += indent(depth) + Line(description, view->AccessibilityIdentifier()) + "\n";
        }
        return;
    }
    int childDepth = depth;
    if (description.Listed) {
        if (text != nullptr)
            *text += indent(depth) + Line(description, view->AccessibilityIdentifier()) + "\n";
        nodes.push_back({view, description, depth});
        ++childDepth;
    }
    for (const auto& child : view->DriverChildren()) Walk(child, childDepth, nodes, text);
}

std::vector<UIDriver::Node> UIDriver::VisibleNodes() {
    Settle();
    std::vector<Node> nodes;
    const auto& alerts = env_.Service<UIKitState>().AlertWindow()->Subviews();
    for (auto it = alerts.rbegin(); it != alerts.rend(); ++it) Walk(*it, 0, nodes, nullptr);
    for (const auto& window : Windows())
        for (const auto& view : window->Subviews()) Walk(view, 0, nodes, nullptr);
    return nodes;
}

std::string UIDriver::DescribeScreen() {
    Settle();
    std::vector<Node> nodes;
    std::string text;
    const auto& alerts = env_.Service<UIKitState>().AlertWindow()->Subviews();
    for (auto it = alerts.rbegin(); it != alerts.rend(); ++it) Walk(*it, 0, nodes, &text);
    for (const auto& window : Windows())
        for (const auto& view : window->Subviews()) Walk(view, 0, nodes, &text);
    return text;
}

std::shared_ptr<UIView> UIDriver::Find(const std::string& name) {
    return Match(name, false);
}

std::shared_ptr<UIView> UIDriver::Match(const std::string& name, bool controlsFirst) {
    CheckThread();
    const auto nodes = VisibleNodes();
    auto isControl = [](const Node& node) {
        return std::dynamic_pointer_cast<UIControl>(node.view) != nullptr;
    };
    for (int pass = 0; pass < 4; ++pass) {
        if (pass == 1 && !controlsFirst) continue;
        for (const auto& node : nodes) {
            bool match = false;
            if (pass == 0) match = node.view->AccessibilityIdentifier() == name;
            if (pass == 1 || pass == 2)
                match = !node.description.Text.empty() && node.description.Text == name;
            if (pass == 1) match = match && isControl(node);
            if (pass == 3)
                if (auto field = std::dynamic_pointer_cast<UITextField>(node.view))
                    match = !field->Placeholder().empty() && field->Placeholder() == name;
            if (match) return node.view;
        }
    }
    return nullptr;
}

std::shared_ptr<UIView> UIDriver::Get(const std::string& name) {
    auto view = Find(name);
    if (!view) throw UIDriverError("nothing on the screen is called \"" + name + "\"");
    return view;
}

std::shared_ptr<UIView> UIDriver::TopmostModal() {
    const auto& alerts = env_.Service<UIKitState>().AlertWindow()->Subviews();
    return alerts.empty() ? nullptr : alerts.back();
}

void UIDriver::CheckOnScreen(const std::shared_ptr<UIView>& view) {
    const UIView* top = view.get();
    for (const UIView* v = view.get(); v != nullptr; v = v->Superview().get()) {
        if (!IsShown(*v)) throw UIDriverError(Describe(view) + " is not on the screen");
        top = v;
    }
    const bool inAlerts = top == env_.Service<UIKitState>().AlertWindow().get();
    const auto windows = Windows();
    const bool inWindow =
        std::any_of(windows.begin(), windows.end(), [&](const auto& w) { return w.get() == top; });
    if (!inAlerts && !inWindow) throw UIDriverError(Describe(view) + " is not on the screen");
}

std::shared_ptr<UIView> UIDriver::HitAt(CGPoint point) {
    auto alertWindow = env_.Service<UIKitState>().AlertWindow();
    // While an alert or sheet is up it takes every touch.
    if (!alertWindow->Subviews().empty()) return alertWindow->HitTest(point);
    const auto windows = Windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (auto hit = (*it)->HitTest((*it)->ConvertPointFromView(point, nullptr))) return hit;
    return nullptr;
}

void UIDriver::Tap(const std::string& name) {
    auto view = Match(name, true);
    if (!view) throw UIDriverError("nothing on the screen is called \"" + name + "\"");
    Tap(view);
}

void UIDriver::Tap(const std::shared_ptr<UIView>& view) {
    CheckThread();
    if (!view) throw UIDriverError("nothing to tap");
    Settle();
    CheckOnScreen(view);
    // Scroll enclosing scroll views so that the view shows.
    for (auto v = view->Superview(); v; v = v->Superview())
        if (auto scroll = std::dynamic_pointer_cast<UIScrollView>(v))
            scroll->ScrollRectToVisible(view->ConvertRectToView(view->Bounds(), scroll.get()), false);
    const CGRect bounds = view->Bounds();
    const CGPoint point = view->ConvertPointToView(bounds.Center(), nullptr);
    auto hit = HitAt(point);
    const bool reaches =
        hit && (hit == view || hit->IsDescendantOfView(view.get()) || view->IsDescendantOfView(hit.get()));
    if (!reaches) {
        throw UIDriverError(Describe(view) + " cannot be tapped: " +
                            (hit ? "covered by " + Describe(hit) : std::string("outside the screen")));
    }
    if (auto control = std::dynamic_pointer_cast<UIControl>(hit)) {
        // A bar item says so in its description; its view stays enabled.
        const auto state = control->Describe().State;
        if (!control->Enabled() || std::find(state.begin(), state.end(), "disabled") != state.end())
            throw UIDriverError(Describe(control) + " is disabled");
        control->PerformTap();
        Settle();
        return;
    }
    for (auto v = hit; v; v = v->Superview()) {
        // An editable text view takes the keyboard.
        if (v->CanBecomeFirstResponder()) {
            v->BecomeFirstResponder();
            break;
        }
        std::vector<std::shared_ptr<UIGestureRecognizer>> taps;
        for (const auto& recognizer : v->GestureRecognizers())
            if (recognizer->Enabled() && std::dynamic_pointer_cast<UITapGestureRecognizer>(recognizer))
                taps.push_back(recognizer);
        if (!taps.empty()) {
            for (const auto& recognizer : taps) recognizer->Recognized();
            break;
        }
        if (auto cell = std::dynamic_pointer_cast<UITableViewCell>(v)) {
            for (auto t = cell->Superview(); t; t = t->Superview()) {
                if (auto table = std::dynamic_pointer_cast<UITableView>(t)) {
                    if (auto path = table->IndexPathForCell(cell)) table->RowTapped(*path);
                    break;
                }
            }
            break;
        }
    }
    Settle();
}

void UIDriver::TapRow(long section, long row) {
    for (const auto& node : VisibleNodes()) {
        if (auto table = std::dynamic_pointer_cast<UITableView>(node.view)) {
            auto cell = table->CellAt({section, row});
            if (!cell)
                throw UIDriverError("the table has no row " + std::to_string(row) + " in section " +
                                    std::to_string(section));
            Tap(cell);
            return;
        }
    }
    throw UIDriverError("no table is on the screen");
}

void UIDriver::BeginEditing(const std::string& field) {
    auto view = Get(field);
    if (view->IsFirstResponder()) return;
    Tap(view);
    if (!view->IsFirstResponder()) throw UIDriverError(Describe(view) + " does not take the keyboard");
}

void UIDriver::Type(const std::string& field, const std::string& text) {
    auto view = Get(field);
    if (!std::dynamic_pointer_cast<UITextField>(view) && !std::dynamic_pointer_cast<UITextView>(view))
        throw UIDriverError(Describe(view) + " takes no text");
    if (!view->IsFirstResponder()) {
        Tap(view);
        if (!view->IsFirstResponder()) throw UIDriverError(Describe(view) + " does not take the keyboard");
    }
    if (auto textField = std::dynamic_pointer_cast<UITextField>(view)) {
        textField->DeleteAll();
        textField->InsertText(text);
    } else {
        std::static_pointer_cast<UITextView>(view)->TypeText(text);
    }
    Settle();
}

void UIDriver::PressReturn() {
    CheckThread();
    auto field = std::dynamic_pointer_cast<UITextField>(env_.Service<UIKitState>().FirstResponder());
    if (!field) throw UIDriverError("no text field has the keyboard");
    field->PressReturn();
    Settle();
}

void UIDriver::EndEditing() {
    CheckThread();
    if (auto responder = env_.Service<UIKitState>().FirstResponder()) responder->ResignFirstResponder();
    Settle();
}

void UIDriver::ChooseButton(const std::string& title) {
    Settle();
    auto modal = TopmostModal();
    if (!modal) throw UIDriverError("no alert or sheet is on the screen");
    for (const auto& subview : modal->Subviews())
        if (auto button = std::dynamic_pointer_cast<UIAlertButton>(subview);
            button && button->CurrentTitle() == title)
            return Tap(button);
    throw UIDriverError("the " + modal->Describe().Kind + " has no button \"" + title + "\"");
}

void UIDriver::ChooseButton(long index) {
    Settle();
    auto modal = TopmostModal();
    if (!modal) throw UIDriverError("no alert or sheet is on the screen");
    for (const auto& subview : modal->Subviews())
        if (auto button = std::dynamic_pointer_cast<UIAlertButton>(subview);
            button && button->Index() == index)
            return Tap(button);
    throw UIDriverError("the " + modal->Describe().Kind + " has no button " + std::to_string(index));
}

void UIDriver::TypeInAlert(long fieldIndex, const std::string& text) {
    Settle();
    auto alert = std::dynamic_pointer_cast<UIAlertView>(TopmostModal());
    if (!alert) throw UIDriverError("no alert is on the screen");
    std::shared_ptr<UITextField> field;
    try {
        field = alert->GetTextField(fieldIndex);
    } catch (const std::out_of_range&) {
        throw UIDriverError("the alert has no text field " + std::to_string(fieldIndex));
    }
    if (!field->IsFirstResponder()) {
        Tap(field);
        if (!field->IsFirstResponder()) throw UIDriverError("the alert's field does not take the keyboard");
    }
    field->DeleteAll();
    field->InsertText(text);
    Settle();
}

void UIDriver::GoBack() {
    std::shared_ptr<UIView> back;
    for (const auto& node : VisibleNodes())
        if (node.description.Kind == "back button" && std::dynamic_pointer_cast<UIBarItemView>(node.view))
            back = node.view;
    if (!back) throw UIDriverError("no back button is on the screen");
    Tap(back);
}

void UIDriver::EnterForeground() {
    CheckThread();
    env_.Service<UIKitState>().Application()->DeliverWillEnterForeground();
    Settle();
}

std::shared_ptr<UIImagePickerController> UIDriver::ImagePicker() {
    CheckThread();
    Settle();
    // Presented by any screen: the one whose view is in a window now.
    for (const auto& controller : env_.Service<UIKitState>().LoadedControllers()) {
        auto picker = std::dynamic_pointer_cast<UIImagePickerController>(controller);
        if (picker && picker->PresentingViewController() && picker->View()->Window()) return picker;
    }
    return nullptr;
}

void UIDriver::PickPicture(const std::filesystem::path& file) {
    auto picker = ImagePicker();
    if (!picker) throw UIDriverError("no image picker is on the screen");
    std::filesystem::path path = file;
    if (path.is_relative()) {
        const auto library = env_.Service<ImagePickerSources>().LibraryFolder();
        std::error_code error;
        if (!library.empty() && std::filesystem::is_regular_file(library / path, error))
            path = library / path;
    }
    auto picture = path.is_absolute() || std::filesystem::exists(path)
                       ? UIImage::FromFile(std::filesystem::absolute(path).string())
                       : nullptr;
    if (!picture) throw UIDriverError("\"" + file.string() + "\" is not a picture file (PNG or JPEG)");
    picker->PickedPicture(picture);
    Settle();
}

void UIDriver::CancelImagePicker() {
    auto picker = ImagePicker();
    if (!picker) throw UIDriverError("no image picker is on the screen");
    picker->Cancelled();
    Settle();
}

void UIDriver::DeliverDeviceToken(std::vector<std::uint8_t> token) {
    CheckThread();
    env_.Service<UIKitState>().Application()->DeliverDeviceToken(std::move(token));
    Settle();
}

std::vector<UIDriver::Modal> UIDriver::Alerts() {
    Settle();
    std::vector<Modal> modals;
    const auto& views = env_.Service<UIKitState>().AlertWindow()->Subviews();
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        if (auto alert = std::dynamic_pointer_cast<UIAlertView>(*it)) {
            Modal modal{"alert", alert->Title(), alert->Message(), {}, {}};
            for (long i = 0; i < alert->ButtonCount(); ++i) modal.Buttons.push_back(alert->ButtonTitle(i));
            for (long i = 0;; ++i) {
                try {
                    modal.Fields.push_back(alert->GetTextField(i)->Text());
                } catch (const std::out_of_range&) {
                    break;
                }
            }
            modals.push_back(std::move(modal));
        } else if (auto sheet = std::dynamic_pointer_cast<UIActionSheet>(*it)) {
            Modal modal{"action sheet", sheet->Title(), {}, {}, {}};
            for (long i = 0; i < sheet->ButtonCount(); ++i) modal.Buttons.push_back(sheet->ButtonTitle(i));
            modals.push_back(std::move(modal));
        }
    }
    return modals;
}

std::vector<std::string> UIDriver::TransientMessages() {
    std::vector<std::string> messages;
    for (const auto& node : VisibleNodes())
        if (node.description.Transient) messages.push_back(node.description.Text);
    return messages;
}

}  // namespace platform
