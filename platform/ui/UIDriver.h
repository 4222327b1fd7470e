#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Environment.h"
#include "platform/ui/UIView.h"

namespace platform {

class UIScrollView;
class UIWindow;
class UIViewController;
class UIWebPageElement;
class UIImagePickerController;

// What a person could not do (a view that is not on screen, disabled or covered).
class UIDriverError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Works the visible screen as a person would, for tests and the terminal front end: finds
// views, taps, types, chooses alert and sheet buttons, goes back, and prints the screen.
// It acts only through what a touch raises: it taps a point of the view that shows (its
// centre when that shows, else the visible point nearest to it), so a disabled control, a
// view wholly under other views, a full-screen overlay or an alert takes no tap
// (UIDriverError). It does not scroll for a tap: a person scrolls (Scroll, ScrollTo) to
// reach what is out of sight. Every action then runs the main loop's pending steps (the
// virtual clock does not move). Main thread only.
//
// Names: a view matches by its accessibility identifier (the outlet name of interface
// files) first, then by the text it shows (title, text, cell label, bar item or tab title),
// then by a text field's placeholder, then, for a control that shows only an image, by the
// image's file name with or without its extension; alerts and sheets come first, then the
// screen in printed order. All of that exactly first, then again ignoring letter case.
// Tapping by name prefers controls (buttons, bar items, tabs, switches) among the views that
// show the text.
//
// A web view lists its page under it (title, every text line, links, buttons, fields): tapping
// a link or button clicks it and typing fills a field (found by its name or label) through
// the page's own DOM events, so the page's scripts run. A tapped page field gives the web view
// the keyboard. A swipe on a page scrolls the page itself, and an element outside the view is
// out of reach until scrolled to, as a native view is.
class UIDriver {
  public:
    explicit UIDriver(Environment& env);
    UIDriver() : UIDriver(Environment::Current()) {}

    // Runs pending main-loop steps and lays out the windows.
    void Settle();

    std::shared_ptr<UIView> Find(const std::string& name);
    template <typename T>
    std::shared_ptr<T> Find(const std::string& name) {
        return std::dynamic_pointer_cast<T>(Find(name));
    }
    // Throws UIDriverError when nothing on screen matches.
    std::shared_ptr<UIView> Get(const std::string& name);
    // What a name reaches when a text is typed "into" it: a field (a text field or view, a
    // page's field) by its outlet or field name, then by its placeholder or label, exactly and
    // then ignoring letter case, then by the text it shows; failing all, any view as Find
    // finds it. How it was reached tells a field's name from the text typed into it.
    enum class Naming { Name, Label, ShownText, NotAField };
    struct NamedField {
        std::shared_ptr<UIView> view;  // null: nothing on screen is called that
        Naming naming = Naming::NotAField;
    };
    NamedField FindField(const std::string& name);
    // The view shows on the screen: it and every view it is in shown, in a window or an alert.
    bool IsOnScreen(const std::shared_ptr<UIView>& view);
    bool Exists(const std::string& name) { return Find(name) != nullptr; }

    void Tap(const std::string& name);
    void Tap(const std::shared_ptr<UIView>& view);
    // A row of the first table on screen.
    void TapRow(long section, long row);
    // Taps the field FindField finds (it takes the keyboard) and types the text in place of
    // what it held, one character at a time.
    void Type(const std::string& field, const std::string& text);
    // Types into the view found (a text field or view, or a page's field).
    void TypeInto(const std::shared_ptr<UIView>& view, const std::string& text);
    // The return key of the field being edited.
    void PressReturn();
    // The page field being edited: the focused field of the page that has the keyboard.
    std::shared_ptr<UIWebPageElement> EditedPageField();
    void BeginEditing(const std::string& field);
    // The keyboard closes: the first responder resigns.
    void EndEditing();
    // A button of the topmost alert or action sheet, by title or index.
    void ChooseButton(const std::string& title);
    void ChooseButton(long index);
    // Types into a text field of the topmost alert.
    void TypeInAlert(long fieldIndex, const std::string& text);
    // A person's swipe on a scroll view (the frontmost one a finger can reach when the name is
    // empty) that moves its content by the distance, within its content size.
    void Scroll(const std::string& scrollView, CGPoint distance);
    // Scrolls as little as needed for the view to show in the named scroll view, else in the
    // one that holds it, within the content size.
    void ScrollTo(const std::string& scrollView, const std::string& view);
    // Taps the back button of the navigation bar on screen.
    void GoBack();
    void EnterForeground();
    // The image picker on screen (the topmost presented one); null when none is up.
    std::shared_ptr<UIImagePickerController> ImagePicker();
    // Chooses the picture file in the picker on screen: a relative name is looked for in
    // the photo library's folder first, then from the working folder. Throws UIDriverError
    // when no picker is up, the file is not there (saying where it was looked for) or it is
    // not a readable picture.
    void PickPicture(const std::filesystem::path& file);
    // Cancels the picker on screen.
    void CancelImagePicker();
    void DeliverDeviceToken(std::vector<std::uint8_t> token);

    struct Modal {
        std::string Kind;  // "alert" or "action sheet"
        std::string Title;
        std::string Message;
        std::vector<std::string> Buttons;
        std::vector<std::string> Fields;  // texts of an alert's fields
    };
    // Alerts and sheets on screen, the topmost first.
    std::vector<Modal> Alerts();
    // Texts of the views on screen that describe themselves as transient (toasts, banners).
    std::vector<std::string> TransientMessages();
    // The screen as indented text, one view per line: alerts and sheets first, then each
    // window's views in z-order from the bottom. Each screen (a controller's view) is announced
    // by a "screen" line with its exported class name (else its C++ class name) and title; the
    // plain navigation and tab bar controllers show only through their bars.
    std::string DescribeScreen();
    // The pages on screen: whether any shows, and whether one of them is still loading.
    // Runs no step of the loop, so it may be asked while the loop waits.
    struct PageState {
        bool shown = false;
        bool loading = false;
    };
    PageState Pages();
    // A person's command begins: the pages on screen no longer count as loading for what they
    // have under way now (UIView::StartPageWait), only for what the command starts.
    void StartPageWaits();
    // A person's command (hold) and its end: what a page answers the driver stands for a later
    // read of it until the page is known to change (UIPageReads), so a page busy in long slices
    // is asked no more often than the command needs.
    void HoldPageReads(bool hold);
    // The command waited: the pages may have changed by themselves since they were read.
    void ForgetPageReads();

  private:
    struct Node {
        std::shared_ptr<UIView> view;
        UIViewDescription description;
        int depth;
    };
    std::vector<Node> VisibleNodes();
    // The views on screen without what pages show (their links, buttons, fields and text).
    std::vector<Node> VisibleViews();
    std::shared_ptr<UIView> Match(const std::string& name, bool controlsFirst);
    static std::shared_ptr<UIView> Match(const std::vector<Node>& nodes, const std::string& name,
                                         bool controlsFirst);
    void Walk(const std::shared_ptr<UIView>& view, int depth, std::vector<Node>& nodes, std::string* text);
    std::vector<std::shared_ptr<UIWindow>> Windows();
    std::shared_ptr<UIView> TopmostModal();
    std::shared_ptr<UIView> HitAt(CGPoint point);
    bool Reaches(const std::shared_ptr<UIView>& view, CGPoint point);
    // A point (window coordinates) where a touch reaches the view; none when no part shows.
    std::optional<CGPoint> VisiblePoint(const std::shared_ptr<UIView>& view);
    // The scroll view, or the view scrolling its own content (a page), that a swipe moves.
    std::shared_ptr<UIView> ViewToSwipe(const std::string& name);
    void CheckOnScreen(const std::shared_ptr<UIView>& view);
    // Throws unless a touch at the element reaches its web view.
    void ReachPage(const UIWebPageElement& element);
    static std::string Line(const UIViewDescription& description, const std::string& identifier);
    static std::string ScreenName(const UIViewController& controller);
    void CheckThread() const;

    Environment& env_;
};

}  // namespace platform
