#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Clock.h"

// The engine's own type; only the web view's kin include the engine's headers.
typedef struct _WebKitScriptDialog WebKitScriptDialog;
typedef struct _WebKitWebView WebKitWebView;

namespace platform {

class UIAlertView;

// The engine's own windows, dialogs and menus never open: a phone's web view has none. Printing
// is refused, choosing a file or a colour is cancelled, a server's sign-in request is answered
// without credentials (its refusal is the page's failed load), a console line each; option and
// context menus are closed unshown. Without this, print() would run the
// engine's modal print dialog on the main thread and the program would hang.
void RefuseEngineDialogs(WebKitWebView* view);

// A page's alert, confirm and prompt (the engine's script-dialog signal), shown as alert views
// a person answers, for one web view. Nothing else is asked of a person: a page leaving is
// answered yes, a page holding a frame of another site gets no dialog (the engine does not
// say which frame asked, and a foreign frame must not ask under the company's name), and a
// page that opens dialog after dialog by itself loses the right to open more until its next
// document, so a loop of alerts cannot keep a person on the page. Main thread only.
class WebPageDialogs : public std::enable_shared_from_this<WebPageDialogs> {
  public:
    // A dialog that opens within this time of the previous one's answer, with no action of a
    // person on the page in between, continues a run, and a run may show this many; the page's
    // further dialogs are answered at once as cancelled.
    static constexpr auto SuccessiveWithin = std::chrono::seconds(3);
    static constexpr int RunLimit = 3;

    WebPageDialogs() = default;
    ~WebPageDialogs();
    WebPageDialogs(const WebPageDialogs&) = delete;
    WebPageDialogs& operator=(const WebPageDialogs&) = delete;

    // The engine's script-dialog signal, for the page whose committed document is `document`;
    // `foreignFrames` when that page holds a frame of another origin. The dialog is held
    // (and shown in a later step of the main loop) or answered at once.
    void Ask(WebKitScriptDialog* dialog, const std::string& document, bool foreignFrames);
    // A dialog waits for its answer: the page's scripts wait with it.
    bool Open() const { return dialog_ != nullptr; }
    // Answers an open dialog with cancel and takes its alert off the screen.
    void End();
    // The main frame committed a new document: its dialogs start afresh.
    void NewDocument();
    // A person acted on the page (a tap, typing, return): what it opens next starts a run.
    void PersonActed() { run_ = 0; }
    // Runs when a person has answered a dialog: the page goes on from there.
    void SetAnswered(std::function<void()> answered) { answered_ = std::move(answered); }

  private:
    void Show(int kind, const std::string& title, const std::string& message, const std::string& text);
    void Answer(int kind, bool confirmed, const std::string& text);
    // Whether the page may show one more dialog now (a loop of dialogs may not).
    bool MayShow(const std::string& document);

    std::shared_ptr<WebKitScriptDialog> dialog_;
    std::shared_ptr<UIAlertView> alert_;
    int run_ = 0;
    std::function<void()> answered_;
    bool refused_ = false;
    bool foreignNoted_ = false;
    TimePoint lastAnswered_{};
};

}  // namespace platform
