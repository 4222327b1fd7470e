#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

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
// a person answers, for one web view. The run of dialogs belongs to the view, not to the
// document: a page that reloads or navigates itself goes on with it. Nothing else is asked of
// a person: a page leaving is answered yes, a page holding a frame of another site gets no
// dialog (the engine does not say which frame asked, and a foreign frame must not ask under
// the company's name), a page whose view is off screen gets none, and a page that opens dialog
// after dialog by itself loses the right to open more until a person acts, so a loop of
// alerts cannot keep a person on the page. Main thread only.
class WebPageDialogs : public std::enable_shared_from_this<WebPageDialogs> {
  public:
    // A dialog that opens within the engine's dialog gap (WebEngine::DialogGap) of the previous
    // one's answer, with no action of a person in between, continues a run, and a run may show
    // this many; the page's further dialogs are answered at once as cancelled.
    static constexpr int RunLimit = 3;

    // Who asks: the page's committed document, the title its dialogs show under, whether the
    // page holds a frame of another origin, and whether its view is on screen.
    struct Asker {
        std::string Document;
        std::string Title;
        bool ForeignFrames = false;
        bool OnScreen = true;
    };

    WebPageDialogs() = default;
    ~WebPageDialogs();
    WebPageDialogs(const WebPageDialogs&) = delete;
    WebPageDialogs& operator=(const WebPageDialogs&) = delete;

    // The engine's script-dialog signal. The dialog is held (and shown in a later step of the
    // main loop) or answered at once.
    void Ask(WebKitScriptDialog* dialog, const Asker& asker);
    // A dialog waits for its answer: the page's scripts wait with it.
    bool Open() const { return dialog_ != nullptr; }
    // How many dialogs have been held for an answer so far: a page that held one meanwhile was
    // waiting for a person, not failing to answer.
    int Held() const { return held_; }
    // Answers an open dialog with cancel and takes its alert off the screen.
    void End();
    // The main frame committed a new document (the run goes on).
    void NewDocument() { foreignNoted_ = false; }
    // A person acted (a tap, typing, return on the page), the client loaded a page, or the view
    // came on screen: the run ends, and with it any refusal.
    void NewRun();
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
    int held_ = 0;
    std::function<void()> answered_;
    bool refused_ = false;
    bool foreignNoted_ = false;
    bool offScreenNoted_ = false;
    // Real time, never the environment's clock: the page's timers run on the machine's time
    // whatever clock the program runs on (a script's virtual clock stands still between its
    // commands), so a replay refuses exactly the dialogs a run at the terminal refuses.
    std::chrono::steady_clock::time_point lastAnswered_{};
};

}  // namespace platform
