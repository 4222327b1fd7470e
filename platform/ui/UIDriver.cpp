/*
 * Drives the user interface as a person would: it prints what shows, finds views by name, and
 * taps, types, scrolls and answers alerts. Walk turns the view tree into nodes, Match and
 * FindField pick a node by name, and taps then check through HitAt that a touch would really
 * arrive. Actions end in Settle, so the next call sees finished work and current frames. The alert
 * window is kept apart from the application's windows and is searched before them. Calls belong on
 * the main thread, and what the screen does not allow is thrown as UIDriverError.
 */
#include "platform/ui/UIDriver.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <typeinfo>

#include "platform/core/File.h"
#include "platform/core/TerminalText.h"
#include "platform/graphics/PictureLimits.h"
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
#include "platform/ui/UIPageReads.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWebPageElement.h"
#include "platform/ui/UIWindow.h"

namespace platform {

namespace {

// A view as an error names it: as its printed line starts, one line whatever its parts hold.
std::string Describe(const UIView& view) {
    // Shows the parts in the order Line uses but leaves out the state, and the detail too unless a
    // picture is all the view has.
    const auto description = view.Describe();
    std::string text = description.Kind;
    if (!view.AccessibilityIdentifier().empty())
        text += " " + UIViewDescription::Name(view.AccessibilityIdentifier());
    if (!description.Text.empty()) text += " " + UIViewDescription::Quote(description.Text);
    // Its picture as its line shows it: a button's "image", an image view's "file".
    if (description.Text.empty() && !description.ImageName.empty())
        text += " " + (description.Detail.empty() ? "image " + UIViewDescription::Quote(description.ImageName)
                                                  : description.Detail);
    return TerminalLine(text);
}

std::string NothingCalled(const std::string& name) {
    return "nothing on the screen is called " + UIViewDescription::Quote(name);
}

std::string Describe(const std::shared_ptr<UIView>& view) {
    // Dereferences at once, so the view must not be null.
    return Describe(*view);
}

bool IsShown(const UIView& view) {
    // A view fainter than 0.01 counts as unseen, the same limit Walk and Pages use. Ancestors are
    // not looked at; callers go up or down the tree themselves.
    return !view.Hidden() && view.Alpha() >= 0.01;
}

char Lower(char c) {
    // Changes ASCII letters only and leaves other bytes as they are, so accented letters must
    // match in their exact case.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view text, std::string_view name, bool ignoreCase) {
    // Whole strings must match, not a part; equal sizes also keep name[i] in range below.
    if (text.size() != name.size()) return false;
    if (!ignoreCase) return text == name;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (Lower(text[i]) != Lower(name[i])) return false;
    return true;
}

// An image is named by its file name, with or without the extension.
bool SameImage(const std::string& image, const std::string& name, bool ignoreCase) {
    if (image.empty() || name.empty()) return false;
    if (SameName(image, name, ignoreCase)) return true;
    const auto dot = image.rfind('.');
    // Cuts at the last dot: "back.png" also answers to "back", and "a.b.png" to "a.b" but not to
    // "a". A leading dot starts no extension.
    return dot != std::string::npos && dot > 0 &&
           SameName(std::string_view(image).substr(0, dot), name, ignoreCase);
}

void CollectEdges(const UIView& view, CGRect within, std::vector<CGFloat>& xs, std::vector<CGFloat>& ys) {
    if (!IsShown(view)) return;
    // Converted to the coordinates HitAt takes, so edges from different windows and depths can be
    // compared.
    const CGRect rect = view.ConvertRectToView(view.Bounds(), nullptr);
    // Strictly inside: the rectangle's own borders are already in VisiblePoint's lists.
    for (const CGFloat x : {rect.GetMinX(), rect.GetMaxX()})
        if (x > within.GetMinX() && x < within.GetMaxX()) xs.push_back(x);
    for (const CGFloat y : {rect.GetMinY(), rect.GetMaxY()})
        if (y > within.GetMinY() && y < within.GetMaxY()) ys.push_back(y);
    // Children are visited even when their parent lies outside the rectangle, since they may reach
    // beyond it.
    for (const auto& child : view.Subviews()) CollectEdges(*child, within, xs, ys);
}

}  // namespace

UIDriver::UIDriver(Environment& env) : env_(env) {}

void UIDriver::CheckThread() const {
    // The views are read and changed without a lock, so a call from another thread stops before it
    // reaches them.
    if (!env_.MainLoop().IsMainThread()) throw std::logic_error("the UI driver runs on the main thread");
}

std::vector<std::shared_ptr<UIWindow>> UIDriver::Windows() {
    return env_.Service<UIKitState>().Application()->Windows();
}

void UIDriver::Settle() {
    CheckThread();
    // Queued work runs first because it may change views; the layout after it then gives them
    // current frames. Client handlers can run in here, so views, focus and alerts may differ after
    // a call.
    env_.MainLoop().RunPending();
    for (const auto& window : Windows()) window->LayoutIfNeeded();
    env_.Service<UIKitState>().AlertWindow()->LayoutIfNeeded();
}

std::string UIDriver::ScreenName(const UIViewController& controller) {
    auto exported = controller.ExportedClassName();
    if (!exported.empty()) return exported;
    // Reads the object's real class at run time. __cxa_demangle returns a malloc'ed buffer, so the
    // name is copied before std::free; if it fails, the mangled name is used.
    const char* mangled = typeid(controller).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
    std::free(demangled);
    // Without namespaces.
    const auto colon = name.rfind("::");
    // For "app::HomeScreen" colon is 3 and the name starts at 5; a name without "::" is returned
    // whole.
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string UIDriver::Line(const UIViewDescription& description, const std::string& identifier) {
    // Empty parts leave no gap. Two states, disabled and selected, come out as " (disabled,
    // selected)" at the end.
    std::string line = description.Kind;
    if (!identifier.empty()) line += " " + UIViewDescription::Name(identifier);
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
    // Skips the whole subtree, as a transparent parent makes its children transparent too.
    if (view->Alpha() < 0.01) return;
    auto indent = [](int d) { return std::string(static_cast<std::size_t>(d) * 2, ' '); };
    // Screens are announced; the toolkit's own containers show through their bars.
    auto controller = view->OwningViewController();
    // Compares exact types, so a subclass of either container is still announced as a screen.
    if (controller && (typeid(*controller) == typeid(UINavigationController) ||
                       typeid(*controller) == typeid(UITabBarController)))
        controller = nullptr;
    if (controller && !view->Hidden()) {
        if (text != nullptr) {
            // What a person reads first: the title; the class tells the screens apart.
            std::string title = controller->Title();
            if (title.empty()) title = controller->NavigationItem()->Title();
            std::string line = indent(depth) + "screen ";
            if (!title.empty()) line += UIViewDescription::Quote(title) + " ";
            *text += TerminalLine(line + "[" + ScreenName(*controller) + "]") + "\n";
        }
        // Grows also when text is null, so a node's depth is the same in a search as in the
        // printout.
        ++depth;
    }
    // A hidden view and everything in it is not seen.
    if (view->Hidden()) return;
    // Children first: a page says where it is scrolled once it has been read.
    const auto children = view->DriverChildren();
    auto description = view->Describe();
    // An unlisted view hands its own depth to its children, so plain containers leave no step in
    // the indentation.
    int childDepth = depth;
    if (description.Listed) {
        // Each line goes out through the terminal's rule, so no field of a description can put
        // a control character or a line break of its own into the printout.
        if (text != nullptr)
            *text += TerminalLine(indent(depth) + Line(description, view->AccessibilityIdentifier())) + "\n";
        // Parents go in before their children; searches that run backwards rely on this to meet an
        // inner view before the one around it.
        nodes.push_back({view, description, depth});
        ++childDepth;
    }
    for (const auto& child : children) Walk(child, childDepth, nodes, text);
}

std::vector<UIDriver::Node> UIDriver::VisibleViews() {
    // What pages show is neither a back button nor a scroll view: they need not answer.
    auto& reads = env_.Service<UIPageReads>();
    reads.SetViewsOnly(true);
    // The guard resets the mode on every way out, so an exception from VisibleNodes cannot leave
    // the shared reads in it.
    struct Restore {
        UIPageReads& reads;
        ~Restore() { reads.SetViewsOnly(false); }
    } restore{reads};
    return VisibleNodes();
}

std::vector<UIDriver::Node> UIDriver::VisibleNodes() {
    Settle();
    std::vector<Node> nodes;
    const auto& alerts = env_.Service<UIKitState>().AlertWindow()->Subviews();
    // Backwards, because the last alert added is on top. Match takes the first hit of a pass, so a
    // name on the top alert wins over the same name below it.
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
    // Must keep the order of VisibleNodes, or a name could find another view than the printout
    // suggests.
    for (auto it = alerts.rbegin(); it != alerts.rend(); ++it) Walk(*it, 0, nodes, &text);
    for (const auto& window : Windows())
        for (const auto& view : window->Subviews()) Walk(view, 0, nodes, &text);
    return text;
}

UIDriver::PageState UIDriver::Pages() {
    CheckThread();
    PageState state;
    // Looks without settling, so asking does not run queued work. A view that is no page has no
    // PageLoading value; a page has true or false. With one finished and one loading page visible,
    // shown and loading both end up true.
    std::function<void(const std::shared_ptr<UIView>&)> visit = [&](const std::shared_ptr<UIView>& view) {
        if (view->Hidden() || view->Alpha() < 0.01) return;
        if (const auto loading = view->PageLoading()) {
            state.shown = true;
            state.loading = state.loading || *loading;
        }
        for (const auto& child : view->Subviews()) visit(child);
    };
    for (const auto& window : Windows())
        for (const auto& view : window->Subviews()) visit(view);
    return state;
}

void UIDriver::StartPageWaits() {
    CheckThread();
    std::function<void(const std::shared_ptr<UIView>&)> visit = [&](const std::shared_ptr<UIView>& view) {
        // Hidden views are included, unlike in Pages, so a page that shows later has its wait
        // started as well.
        view->StartPageWait();
        for (const auto& child : view->Subviews()) visit(child);
    };
    for (const auto& window : Windows())
        for (const auto& view : window->Subviews()) visit(view);
}

void UIDriver::HoldPageReads(bool hold) {
    CheckThread();
    env_.Service<UIPageReads>().Hold(hold);
}

void UIDriver::ForgetPageReads() {
    CheckThread();
    env_.Service<UIPageReads>().Forget();
}

std::shared_ptr<UIView> UIDriver::Find(const std::string& name) {
    // Gives controls no preference over plain text; Tap and ScrollTo ask for that instead.
    return Match(name, false);
}

std::shared_ptr<UIView> UIDriver::Match(const std::string& name, bool controlsFirst) {
    CheckThread();
    // Every view without a name or text would match the empty name.
    if (name.empty()) return nullptr;
    return Match(VisibleNodes(), name, controlsFirst);
}

std::shared_ptr<UIView> UIDriver::Match(const std::vector<Node>& nodes, const std::string& name,
                                        bool controlsFirst) {
    // Page elements are judged by role: links and buttons count as controls, a field does not.
    auto isControl = [](const Node& node) {
        if (auto element = std::dynamic_pointer_cast<UIWebPageElement>(node.view))
            return element->Info().ElementRole == UIWebPageElement::Role::Link ||
                   element->Info().ElementRole == UIWebPageElement::Role::Button;
        return std::dynamic_pointer_cast<UIControl>(node.view) != nullptr;
    };
    // A control that shows nothing of its own (a switch in a cell) prints as its kind alone,
    // and answers to that word.
    auto onlyKind = [&](const Node& node) {
        return std::dynamic_pointer_cast<UIControl>(node.view) &&
               node.view->AccessibilityIdentifier().empty() && node.description.Text.empty() &&
               node.description.ImageName.empty();
    };
    // Exactly first, then ignoring letter case; within each, by outlet name, shown text,
    // placeholder (or a page field's label), the image of a control that shows only an image,
    // then the kind of a control that shows nothing else.
    for (const bool ignoreCase : {false, true}) {
        // A full round of exact matches comes before the first that ignores case. For "Save", a
        // label showing "Save" therefore beats a view whose outlet name is "save". The passes
        // follow the order above, with pass 1 taking the shown text of controls alone.
        for (int pass = 0; pass < 6; ++pass) {
            // This pass lets a "Settings" button win over a heading with the same text that comes
            // earlier in the tree.
            if (pass == 1 && !controlsFirst) continue;
            for (const auto& node : nodes) {
                bool match = false;
                // An empty identifier cannot match here, as the callers have turned away the empty
                // name.
                if (pass == 0) match = SameName(node.view->AccessibilityIdentifier(), name, ignoreCase);
                if (pass == 1 || pass == 2)
                    match =
                        !node.description.Text.empty() && SameName(node.description.Text, name, ignoreCase);
                if (pass == 1) match = match && isControl(node);
                if (pass == 3) {
                    if (auto field = std::dynamic_pointer_cast<UITextField>(node.view))
                        match =
                            !field->Placeholder().empty() && SameName(field->Placeholder(), name, ignoreCase);
                    if (auto element = std::dynamic_pointer_cast<UIWebPageElement>(node.view))
                        match = element->Info().ElementRole == UIWebPageElement::Role::Field &&
                                !element->Info().Label.empty() &&
                                SameName(element->Info().Label, name, ignoreCase);
                }
                if (pass == 4) match = SameImage(node.description.ImageName, name, ignoreCase);
                if (pass == 5) match = onlyKind(node) && SameName(node.description.Kind, name, ignoreCase);
                // The first match in node order wins; duplicates raise no error.
                if (match) return node.view;
            }
        }
    }
    return nullptr;
}

// Prefers views that take text, so a caption with the same words as a field's placeholder does not
// get in the way. The result also says what the name matched, so a caller can tell a field's name
// from the text it holds.
UIDriver::NamedField UIDriver::FindField(const std::string& name) {
    CheckThread();
    if (name.empty()) return {};
    const auto nodes = VisibleNodes();
    auto page = [](const Node& node) { return std::dynamic_pointer_cast<UIWebPageElement>(node.view); };
    auto takesText = [&](const Node& node) {
        if (auto element = page(node)) return element->Info().ElementRole == UIWebPageElement::Role::Field;
        return std::dynamic_pointer_cast<UITextField>(node.view) ||
               std::dynamic_pointer_cast<UITextView>(node.view);
    };
    auto label = [&](const Node& node) -> const std::string& {
        // The lambda returns a reference, so nodes without a label need a string that outlives the
        // call; by.empty() below then rejects it.
        static const std::string none;
        if (auto element = page(node)) return element->Info().Label;
        if (auto field = std::dynamic_pointer_cast<UITextField>(node.view)) return field->Placeholder();
        return none;
    };
    // A field's name before the text it holds: the text is the person's own (a secure field's
    // shows as bullets), and may be what they meant to type.
    const std::pair<Naming, bool> passes[] = {{Naming::Name, false},      {Naming::Label, false},
                                              {Naming::Name, true},       {Naming::Label, true},
                                              {Naming::ShownText, false}, {Naming::ShownText, true}};
    for (const auto& [naming, ignoreCase] : passes) {
        for (const auto& node : nodes) {
            if (!takesText(node)) continue;
            const std::string& by = naming == Naming::Name    ? node.view->AccessibilityIdentifier()
                                    : naming == Naming::Label ? label(node)
                                                              : node.description.Text;
            if (!by.empty() && SameName(by, name, ignoreCase)) return {node.view, naming};
        }
    }
    // No field fits: the view found may be a button or null, and the caller reports it. The same
    // nodes are reused, so nothing settles in between.
    return {Match(nodes, name, false), Naming::NotAField};
}

std::shared_ptr<UIView> UIDriver::Get(const std::string& name) {
    auto view = Find(name);
    if (!view) throw UIDriverError(NothingCalled(name));
    return view;
}

std::shared_ptr<UIView> UIDriver::TopmostModal() {
    const auto& alerts = env_.Service<UIKitState>().AlertWindow()->Subviews();
    // Later subviews lie on top, so back() is the alert a touch would meet.
    return alerts.empty() ? nullptr : alerts.back();
}

bool UIDriver::IsOnScreen(const std::shared_ptr<UIView>& view) {
    CheckThread();
    if (!view) return false;
    const UIView* top = view.get();
    // Goes up to the root, because a hidden ancestor hides the view as well. A root that is no
    // known window means the view is not attached to the screen. Position and overlap are not
    // judged here; VisiblePoint does that.
    for (const UIView* v = view.get(); v != nullptr; v = v->Superview().get()) {
        if (!IsShown(*v)) return false;
        top = v;
    }
    if (top == env_.Service<UIKitState>().AlertWindow().get()) return true;
    const auto windows = Windows();
    return std::any_of(windows.begin(), windows.end(), [&](const auto& w) { return w.get() == top; });
}

void UIDriver::CheckOnScreen(const std::shared_ptr<UIView>& view) {
    // The message describes the view, so it must not be null; Tap and ReachPage test that before
    // they call.
    if (!IsOnScreen(view)) throw UIDriverError(Describe(view) + " is not on the screen");
}

std::shared_ptr<UIView> UIDriver::HitAt(CGPoint point) {
    auto alertWindow = env_.Service<UIKitState>().AlertWindow();
    // While an alert or sheet is up it takes every touch.
    if (!alertWindow->Subviews().empty()) return alertWindow->HitTest(point);
    const auto windows = Windows();
    // Searches from the last window, the frontmost, and the first hit wins.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (auto hit = (*it)->HitTest((*it)->ConvertPointFromView(point, nullptr))) return hit;
    return nullptr;
}

void UIDriver::Tap(const std::string& name) {
    // Match rather than Get, since a tap prefers controls over plain text of the same wording.
    auto view = Match(name, true);
    if (!view) throw UIDriverError(NothingCalled(name));
    Tap(view);
}

bool UIDriver::Reaches(const std::shared_ptr<UIView>& view, CGPoint point) {
    auto hit = HitAt(point);
    // A hit on a child counts (the label inside a button), and so does one on a parent (a label
    // that takes no touches inside a cell). A sibling lying over the view does not count, which is
    // how covering is noticed.
    return hit && (hit == view || hit->IsDescendantOfView(view.get()) || view->IsDescendantOfView(hit.get()));
}

std::optional<CGPoint> UIDriver::VisiblePoint(const std::shared_ptr<UIView>& view) {
    const CGRect rect = view->ConvertRectToView(view->Bounds(), nullptr);
    // A view without area has no point to touch.
    if (rect.IsEmpty()) return std::nullopt;
    if (Reaches(view, rect.Center())) return rect.Center();
    // The edges of every view cut the view's rectangle into cells that are each wholly
    // covered or wholly free: trying one point per cell finds any part that shows.
    std::vector<CGFloat> xs{rect.GetMinX(), rect.GetMaxX()};
    std::vector<CGFloat> ys{rect.GetMinY(), rect.GetMaxY()};
    CollectEdges(*env_.Service<UIKitState>().AlertWindow(), rect, xs, ys);
    for (const auto& window : Windows()) CollectEdges(*window, rect, xs, ys);
    for (auto* cuts : {&xs, &ys}) {
        std::sort(cuts->begin(), cuts->end());
        // unique removes only neighbouring repeats, hence the sort before it; a repeated edge
        // would make a cell of zero width.
        cuts->erase(std::unique(cuts->begin(), cuts->end()), cuts->end());
    }
    // With a view from (0, 0) to (100, 50) and a cover over x 40 to 100, xs is {0, 40, 100} and ys
    // is {0, 50}. The cell centres are (20, 25) and (70, 25); the nearer one, (70, 25), is
    // covered, so (20, 25) is returned.
    std::vector<CGPoint> cells;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i)
        for (std::size_t j = 0; j + 1 < ys.size(); ++j)
            cells.push_back({(xs[i] + xs[i + 1]) / 2, (ys[j] + ys[j + 1]) / 2});
    // A person aims as near the middle as the screen lets them.
    const CGPoint centre = rect.Center();
    auto distance = [&](CGPoint p) {
        // The squared distance gives the same order, so no root is needed.
        return (p.X - centre.X) * (p.X - centre.X) + (p.Y - centre.Y) * (p.Y - centre.Y);
    };
    // Stable, so cells at equal distance keep their order, left before right and then top before
    // bottom, and the same screen gives the same point.
    std::stable_sort(cells.begin(), cells.end(),
                     [&](CGPoint a, CGPoint b) { return distance(a) < distance(b); });
    for (const auto& cell : cells)
        if (Reaches(view, cell)) return cell;
    return std::nullopt;
}

void UIDriver::Tap(const std::shared_ptr<UIView>& view) {
    CheckThread();
    if (!view) throw UIDriverError("nothing to tap");
    if (auto element = std::dynamic_pointer_cast<UIWebPageElement>(view)) {
        // The element itself is not hit-tested; ReachPage tests its page at the element's touch
        // point instead.
        ReachPage(*element);
        // An empty string means the click was done; otherwise it holds the reason.
        if (const auto refused = element->Click(); !refused.empty())
            throw UIDriverError(Describe(view) + " cannot be tapped: " + refused);
        // A page's field takes the keyboard, as a text field does.
        if (auto page = element->Page(); page && element->Info().ElementRole == UIWebPageElement::Role::Field)
            page->BecomeFirstResponder();
        Settle();
        return;
    }
    // Settles before the checks, so that visibility and hit tests use laid-out frames.
    Settle();
    CheckOnScreen(view);
    const auto point = VisiblePoint(view);
    if (!point) {
        const CGRect rect = view->ConvertRectToView(view->Bounds(), nullptr);
        // Finds what lies at the middle, for the message; with an empty rectangle there is no
        // point to ask about.
        auto hit = rect.IsEmpty() ? nullptr : HitAt(rect.Center());
        // Scrolling helps only against what scrolls away: an alert or sheet covers everything.
        bool scrolls = !TopmostModal();
        bool inScrollView = false;
        for (auto v = view->Superview(); v && !inScrollView; v = v->Superview())
            inScrollView = std::dynamic_pointer_cast<UIScrollView>(v) != nullptr;
        scrolls = scrolls && inScrollView;
        // An alert or sheet on top covers everything: it says what it is better than its window.
        if (auto modal = TopmostModal()) hit = modal;
        throw UIDriverError(Describe(view) + " cannot be tapped: " +
                            (hit ? "covered by " + Describe(hit) : std::string("outside the screen")) +
                            (scrolls ? " (scroll to reach it)" : ""));
    }
    // From here on the view that receives the touch acts, not the one named: a tap on a button's
    // label presses the button. VisiblePoint has just found a hit at this point, so hit is not
    // null.
    auto hit = HitAt(*point);
    if (auto control = std::dynamic_pointer_cast<UIControl>(hit)) {
        // A bar item says so in its description; its view stays enabled.
        const auto state = control->Describe().State;
        // A disabled control would ignore the tap silently; the error tells the caller that it had
        // no effect.
        if (!control->Enabled() || std::find(state.begin(), state.end(), "disabled") != state.end())
            throw UIDriverError(Describe(control) + " is disabled");
        control->PerformTap();
        Settle();
        return;
    }
    // Climbs from the touched view until one deals with the tap: keyboard first, then tap
    // recognizers, then a table cell. If none does, the tap passes without an error, as on an
    // empty spot.
    for (auto v = hit; v; v = v->Superview()) {
        // An editable text view takes the keyboard.
        if (v->CanBecomeFirstResponder()) {
            v->BecomeFirstResponder();
            break;
        }
        // Collected before they run, because a handler may change the view's recognizers.
        std::vector<std::shared_ptr<UIGestureRecognizer>> taps;
        for (const auto& recognizer : v->GestureRecognizers())
            if (recognizer->Enabled() && std::dynamic_pointer_cast<UITapGestureRecognizer>(recognizer))
                taps.push_back(recognizer);
        if (!taps.empty()) {
            for (const auto& recognizer : taps) recognizer->Recognized();
            break;
        }
        if (auto cell = std::dynamic_pointer_cast<UITableViewCell>(v)) {
            // The nearest table owns the cell. IndexPathForCell may give no path, and then no row
            // is tapped.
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

void UIDriver::ReachPage(const UIWebPageElement& element) {
    auto page = element.Page();
    if (!page) throw UIDriverError("the page is gone");
    CheckOnScreen(page);
    // A person touches the page where the element shows; an overlay or alert takes the touch.
    const auto touch = element.TouchPoint();
    if (!touch)
        throw UIDriverError(Describe(element) +
                            " cannot be tapped: outside the page's view (scroll to reach it)");
    const CGPoint point = page->ConvertPointToView(*touch, nullptr);
    auto hit = HitAt(point);
    // Stricter than Reaches: a hit on a parent of the page does not count, because the touch must
    // land in the page itself.
    if (!hit || (hit != page && !hit->IsDescendantOfView(page.get())))
        throw UIDriverError(Describe(page) + " cannot be touched: " +
                            (hit ? "covered by " + Describe(hit) : std::string("outside the screen")));
}

void UIDriver::TapRow(long section, long row) {
    for (const auto& node : VisibleNodes()) {
        // The first table in node order decides. If it lacks the row, the call fails and does not
        // try a second table.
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
    // A field that already has the keyboard is left alone, so no second tap reaches its handlers.
    if (view->IsFirstResponder()) return;
    Tap(view);
    if (!view->IsFirstResponder()) throw UIDriverError(Describe(view) + " does not take the keyboard");
}

void UIDriver::Type(const std::string& field, const std::string& text) {
    // FindField may return a view that takes no text; TypeInto then names it in its error.
    const auto view = FindField(field).view;
    if (!view) throw UIDriverError(NothingCalled(field));
    TypeInto(view, text);
}

void UIDriver::TypeInto(const std::shared_ptr<UIView>& view, const std::string& text) {
    CheckThread();
    if (auto element = std::dynamic_pointer_cast<UIWebPageElement>(view)) {
        ReachPage(*element);
        if (element->Info().ElementRole != UIWebPageElement::Role::Field)
            throw UIDriverError(Describe(view) + " takes no text");
        // Fill reports like Click: an empty string on success, otherwise the reason.
        if (const auto refused = element->Fill(text); !refused.empty())
            throw UIDriverError(Describe(view) + " cannot be typed into: " + refused);
        if (auto page = element->Page()) page->BecomeFirstResponder();
        Settle();
        return;
    }
    // Lets two kinds of view through, which is what makes the static cast to UITextView below
    // valid.
    if (!std::dynamic_pointer_cast<UITextField>(view) && !std::dynamic_pointer_cast<UITextView>(view))
        throw UIDriverError(Describe(view) + " takes no text");
    // Focus comes first: the tap brings its checks for covered and off-screen fields before text
    // goes in.
    if (!view->IsFirstResponder()) {
        Tap(view);
        if (!view->IsFirstResponder()) throw UIDriverError(Describe(view) + " does not take the keyboard");
    }
    if (auto textField = std::dynamic_pointer_cast<UITextField>(view)) {
        // Typing replaces what a text field held. A text view gets no DeleteAll; its text goes
        // straight to TypeText.
        textField->DeleteAll();
        textField->InsertText(text);
    } else {
        std::static_pointer_cast<UITextView>(view)->TypeText(text);
    }
    Settle();
}

std::shared_ptr<UIWebPageElement> UIDriver::EditedPageField() {
    CheckThread();
    auto responder = env_.Service<UIKitState>().FirstResponder();
    // Tests whether PageLoading has a value, which marks a page, and not whether the page is
    // loading.
    if (!responder || !responder->PageLoading()) return nullptr;
    Settle();
    for (const auto& child : responder->DriverChildren())
        if (auto element = std::dynamic_pointer_cast<UIWebPageElement>(child);
            element && element->Info().ElementRole == UIWebPageElement::Role::Field &&
            element->Info().Focused)
            return element;
    // The page has the keyboard but none of its fields is focused; PressReturn then goes on to
    // look for a text field.
    return nullptr;
}

void UIDriver::PressReturn() {
    CheckThread();
    // A page is asked first, since its fields are page elements and not the UITextField looked for
    // below.
    if (auto element = EditedPageField()) {
        ReachPage(*element);
        if (const auto refused = element->PressReturn(); !refused.empty())
            throw UIDriverError(Describe(*element) + " takes no return: " + refused);
        Settle();
        return;
    }
    auto field = std::dynamic_pointer_cast<UITextField>(env_.Service<UIKitState>().FirstResponder());
    if (!field) throw UIDriverError("no text field has the keyboard");
    field->PressReturn();
    Settle();
}

void UIDriver::EndEditing() {
    CheckThread();
    // Without a first responder there is nothing to end, and that is no error.
    if (auto responder = env_.Service<UIKitState>().FirstResponder()) responder->ResignFirstResponder();
    Settle();
}

void UIDriver::ChooseButton(const std::string& title) {
    Settle();
    // Only the top alert or sheet is searched, as it takes the touches. Holding it in modal keeps
    // it alive while the button's tap may dismiss it.
    auto modal = TopmostModal();
    if (!modal) throw UIDriverError("no alert or sheet is on the screen");
    // Titles must match exactly, with letter case. Of two buttons with one title the first is
    // pressed; the overload by index can tell them apart. Returning right after Tap matters,
    // because the tap may change the list being looped over.
    for (const auto& subview : modal->Subviews())
        if (auto button = std::dynamic_pointer_cast<UIAlertButton>(subview);
            button && button->CurrentTitle() == title)
            return Tap(button);
    throw UIDriverError("the " + modal->Describe().Kind + " has no button " +
                        UIViewDescription::Quote(title));
}

void UIDriver::ChooseButton(long index) {
    Settle();
    auto modal = TopmostModal();
    if (!modal) throw UIDriverError("no alert or sheet is on the screen");
    // Compares the button's own index, not its place among the subviews, which can also hold views
    // that are no buttons.
    for (const auto& subview : modal->Subviews())
        if (auto button = std::dynamic_pointer_cast<UIAlertButton>(subview);
            button && button->Index() == index)
            return Tap(button);
    throw UIDriverError("the " + modal->Describe().Kind + " has no button " + std::to_string(index));
}

void UIDriver::TypeInAlert(long fieldIndex, const std::string& text) {
    Settle();
    // The cast also fails for an action sheet on top, so an alert beneath a sheet is not typed
    // into.
    auto alert = std::dynamic_pointer_cast<UIAlertView>(TopmostModal());
    if (!alert) throw UIDriverError("no alert is on the screen");
    std::shared_ptr<UITextField> field;
    // Turns the alert's std::out_of_range into the driver's own error type, with the index in the
    // message.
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

namespace {

bool Swipeable(const std::shared_ptr<UIView>& view) {
    // Accepts scroll views and views that scroll their own content, as pages do; SwipeView expects
    // one of the two.
    return std::dynamic_pointer_cast<UIScrollView>(view) || view->ScrollsContent();
}

void SwipeView(const std::shared_ptr<UIView>& view, CGPoint distance) {
    if (auto scroll = std::dynamic_pointer_cast<UIScrollView>(view)) {
        scroll->Swipe(distance);
    } else {
        view->SwipeContent(distance);
    }
}

}  // namespace

std::shared_ptr<UIView> UIDriver::ViewToSwipe(const std::string& name) {
    std::shared_ptr<UIView> swiped;
    if (!name.empty()) {
        swiped = Get(name);
        if (!Swipeable(swiped)) throw UIDriverError(Describe(swiped) + " is no scroll view");
        // A swipe needs a place to touch, so a view that is wholly covered or off the screen is
        // refused even when found by name.
        if (!VisiblePoint(swiped))
            throw UIDriverError(Describe(swiped) + " cannot be reached: nothing of it shows");
    } else {
        const auto nodes = VisibleViews();
        // Runs backwards: parents come before children in the list, so an inner scroll view is met
        // before the one around it, and alert content comes last.
        for (auto it = nodes.rbegin(); it != nodes.rend() && !swiped; ++it)
            if (Swipeable(it->view) && VisiblePoint(it->view)) swiped = it->view;
        if (!swiped) throw UIDriverError("no scroll view is on the screen");
    }
    // Checked once the choice is made: a chosen scroll view that does not scroll is an error, not
    // a reason to look for another.
    if (auto scroll = std::dynamic_pointer_cast<UIScrollView>(swiped); scroll && !scroll->ScrollEnabled())
        throw UIDriverError(Describe(scroll) + " does not scroll");
    return swiped;
}

void UIDriver::Scroll(const std::string& scrollView, CGPoint distance) {
    CheckThread();
    Settle();
    // The distance is added to the content offset: {0, 100} shows what lies 100 lower, as far as
    // the content goes.
    SwipeView(ViewToSwipe(scrollView), distance);
    Settle();
}

void UIDriver::ScrollTo(const std::string& scrollView, const std::string& name) {
    CheckThread();
    // What a tap by that name would reach.
    auto view = Match(name, true);
    if (!view) throw UIDriverError(NothingCalled(name));
    if (auto element = std::dynamic_pointer_cast<UIWebPageElement>(view)) {
        // A page scrolls itself: as little as needed for the element to show in its view.
        auto page = element->Page();
        if (!page) throw UIDriverError("the page is gone");
        // The name must lead to the page itself; a scroll view around the page is refused too.
        if (!scrollView.empty() && ViewToSwipe(scrollView) != page)
            throw UIDriverError(Describe(view) + " is not in " + UIViewDescription::Quote(scrollView));
        const CGRect rect = element->Info().Rect;
        const CGSize size = page->Bounds().Size;
        CGPoint by;
        // The element's rectangle is relative to the page's view, so the visible part runs from 0
        // to size.
        if (rect.GetMaxX() > size.Width) by.X = rect.GetMaxX() - size.Width;
        if (rect.GetMinX() - by.X < 0) by.X = rect.GetMinX();
        // With a height of 400, an element from 450 to 500 gives by.Y = 100. One from 450 to 950
        // gives 550 at first, but 450 - 550 is below 0, so the next line takes 450 and the top
        // edge shows.
        if (rect.GetMaxY() > size.Height) by.Y = rect.GetMaxY() - size.Height;
        if (rect.GetMinY() - by.Y < 0) by.Y = rect.GetMinY();
        page->SwipeContent(by);
        Settle();
        return;
    }
    std::shared_ptr<UIScrollView> scroll;
    if (!scrollView.empty()) {
        // A page can be swiped but need not be a UIScrollView; the cast then gives null and the
        // view counts as not inside it.
        scroll = std::dynamic_pointer_cast<UIScrollView>(ViewToSwipe(scrollView));
        if (!scroll)
            throw UIDriverError(Describe(view) + " is not in " + UIViewDescription::Quote(scrollView));
        if (!view->IsDescendantOfView(scroll.get()))
            throw UIDriverError(Describe(view) + " is not in " + Describe(scroll));
    } else {
        // Takes the nearest scroll view; one further out is not moved.
        for (auto v = view->Superview(); v && !scroll; v = v->Superview())
            scroll = std::dynamic_pointer_cast<UIScrollView>(v);
        if (!scroll) throw UIDriverError(Describe(view) + " is in no scroll view");
        // ViewToSwipe makes these two checks for a named scroll view; this branch has to make them
        // itself.
        if (!VisiblePoint(scroll))
            throw UIDriverError(Describe(scroll) + " cannot be reached: nothing of it shows");
        if (!scroll->ScrollEnabled()) throw UIDriverError(Describe(scroll) + " does not scroll");
    }
    // As little as needed, as ScrollRectToVisible does; Swipe keeps it within the content.
    const CGRect rect = view->ConvertRectToView(view->Bounds(), scroll.get());
    // The offset and rect are both in the content's coordinates, so they can be compared directly.
    const CGPoint from = scroll->ContentOffset();
    CGPoint to = from;
    const CGSize size = scroll->Bounds().Size;
    if (rect.GetMaxX() > to.X + size.Width) to.X = rect.GetMaxX() - size.Width;
    if (rect.GetMinX() < to.X) to.X = rect.GetMinX();
    // Offset 0, height 400 and a row from 900 to 944 give to.Y = 544; from offset 1000 the next
    // line gives 900 instead. A row already in view leaves to equal to from, a swipe of no
    // distance.
    if (rect.GetMaxY() > to.Y + size.Height) to.Y = rect.GetMaxY() - size.Height;
    if (rect.GetMinY() < to.Y) to.Y = rect.GetMinY();
    scroll->Swipe({to.X - from.X, to.Y - from.Y});
    Settle();
}

void UIDriver::GoBack() {
    std::shared_ptr<UIView> back;
    // The loop has no break, so the last back button in node order wins, the one further in or in
    // front. The cast keeps out other views that describe themselves with the same kind.
    for (const auto& node : VisibleViews())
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
        // Being loaded is not enough: a dismissed picker may still exist, so it must have a
        // presenter and its view must be in a window. The presenter is tested first, so View() is
        // not called on a picker without one.
        if (picker && picker->PresentingViewController() && picker->View()->Window()) return picker;
    }
    return nullptr;
}

void UIDriver::PickPicture(const std::filesystem::path& file) {
    auto picker = ImagePicker();
    if (!picker) throw UIDriverError("no image picker is on the screen");
    std::filesystem::path path = file;
    // Where a name is looked for: the photo library's folder first, then the working folder.
    std::vector<std::filesystem::path> searched;
    std::error_code error;
    if (path.is_relative()) {
        const auto library = env_.Service<ImagePickerSources>().LibraryFolder();
        if (!library.empty()) searched.push_back(library);
        // A relative name such as "cat.png" is taken from the library folder if a regular file of
        // that name is there; otherwise path stays relative and means the working folder. With the
        // error_code overload, a folder that cannot be read counts as not having the file instead
        // of throwing.
        if (!library.empty() && std::filesystem::is_regular_file(library / path, error))
            path = library / path;
        if (auto working = std::filesystem::current_path(error); !working.empty())
            searched.push_back(working);
    } else {
        // An absolute path has one place to look; searched serves the error message alone.
        searched.push_back(path.parent_path());
    }
    if (!std::filesystem::exists(path, error))
        throw UIDriverError(UIViewDescription::Quote(file.string()) + ": " + File::NotThere(searched));
    // The picker hands over the whole picture (up to the decoder's area cap): it is kept and
    // sent, not only drawn.
    bool tooLarge = false;
    auto picture = path.is_absolute() || std::filesystem::exists(path)
                       ? UIImage::FromFile(std::filesystem::absolute(path).string(), 0, &tooLarge)
                       : nullptr;
    // Tested before the plain null case, or a picture over the cap would be reported as no picture
    // file at all.
    if (!picture && tooLarge)
        throw UIDriverError(UIViewDescription::Quote(file.string()) + " is too large a picture (" +
                            PictureLimits::Text() + ")");
    if (!picture)
        throw UIDriverError(UIViewDescription::Quote(file.string()) + " is not a picture file (PNG or JPEG)");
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
    // Top alert or sheet first, the one ChooseButton would act on.
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        if (auto alert = std::dynamic_pointer_cast<UIAlertView>(*it)) {
            Modal modal{"alert", alert->Title(), alert->Message(), {}, {}};
            for (long i = 0; i < alert->ButtonCount(); ++i) modal.Buttons.push_back(alert->ButtonTitle(i));
            // The number of fields is not asked for: reading goes on until GetTextField throws
            // std::out_of_range, which ends the loop and is no failure.
            for (long i = 0;; ++i) {
                try {
                    modal.Fields.push_back(alert->GetTextField(i)->Text());
                } catch (const std::out_of_range&) {
                    break;
                }
            }
            modals.push_back(std::move(modal));
        } else if (auto sheet = std::dynamic_pointer_cast<UIActionSheet>(*it)) {
            // The empty braces leave message and fields empty for a sheet; the buttons are added
            // next.
            Modal modal{"action sheet", sheet->Title(), {}, {}, {}};
            for (long i = 0; i < sheet->ButtonCount(); ++i) modal.Buttons.push_back(sheet->ButtonTitle(i));
            modals.push_back(std::move(modal));
        }
    }
    return modals;
}

std::vector<std::string> UIDriver::TransientMessages() {
    std::vector<std::string> messages;
    // Messages come in node order, those in the alert window first.
    for (const auto& node : VisibleNodes())
        if (node.description.Transient) messages.push_back(node.description.Text);
    return messages;
}

}  // namespace platform
