/*
 * Keeps the engine from opening windows of its own on a web view, and turns a page's alert,
 * confirm and prompt into alert views. Ask either leaves a dialog to be answered at once or holds
 * it in dialog_ and posts a step that calls Show. The person's choice reaches Answer, while End
 * cancels; both drop dialog_, whose deleter closes the dialog and lets the page's script go on.
 * alert_ marks the alert whose dismissal still counts, so code that takes an alert down itself
 * empties alert_ first.
 */
#include "platform/web/WebPageDialogs.h"

#include <webkit2/webkit2.h>

#include <vector>

#include "platform/core/Console.h"
#include "platform/core/Environment.h"
#include "platform/ui/UIAlertView.h"
#include "platform/web/PageConsole.h"
#include "platform/web/WebEngine.h"

namespace platform {

namespace {

std::string DialogText(const char* text) {
    // A std::string must not be built from a null pointer, so an absent text becomes an empty one.
    return text != nullptr ? text : "";
}

// Posts a step of the main loop; from the engine's callbacks, so nothing is thrown.
void PostStep(std::function<void()> step) {
    if (!Environment::HasCurrent()) return;
    try {
        Environment::Current().MainLoop().Post(std::move(step));
    } catch (const std::exception&) {
    }
}

std::string PageOf(WebKitWebView* view) {
    return DialogText(webkit_web_view_get_uri(view));
}

gboolean RefusePrint(WebKitWebView* view, WebKitPrintOperation*, gpointer) {
    PageConsole::WriteLine(view, "print", "The web view refused to print: " + PageOf(view));
    // TRUE tells the engine the signal was handled, which keeps its own print dialog from opening;
    // the handlers below return it for the same reason.
    return TRUE;
}

gboolean CancelFileChoice(WebKitWebView* view, WebKitFileChooserRequest* request, gpointer) {
    PageConsole::WriteLine(view, "file", "The web view cancelled choosing a file: " + PageOf(view));
    webkit_file_chooser_request_cancel(request);
    return TRUE;
}

gboolean CancelColourChoice(WebKitWebView* view, WebKitColorChooserRequest* request, gpointer) {
    PageConsole::WriteLine(view, "colour", "The web view cancelled choosing a colour: " + PageOf(view));
    webkit_color_chooser_request_cancel(request);
    return TRUE;
}

// The load goes on without credentials: the server's refusal is the page's failed load.
gboolean CancelAuthentication(WebKitWebView* view, WebKitAuthenticationRequest* request, gpointer) {
    PageConsole::WriteLine(view, "sign-in",
                           "The web view cancelled a sign-in asked by " +
                               DialogText(webkit_authentication_request_get_host(request)) + ":" +
                               std::to_string(webkit_authentication_request_get_port(request)) + ": " +
                               PageOf(view));
    webkit_authentication_request_authenticate(request, nullptr);
    return TRUE;
}

gboolean CloseOptionMenu(WebKitWebView*, WebKitOptionMenu* menu, GdkEvent*, GdkRectangle*, gpointer) {
    webkit_option_menu_close(menu);
    return TRUE;
}

gboolean DropContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer) {
    return TRUE;
}

}  // namespace

// Call this once for a view: a second call would connect each handler again.
void RefuseEngineDialogs(WebKitWebView* view) {
    g_signal_connect(view, "print", G_CALLBACK(RefusePrint), nullptr);
    g_signal_connect(view, "run-file-chooser", G_CALLBACK(CancelFileChoice), nullptr);
    g_signal_connect(view, "run-color-chooser", G_CALLBACK(CancelColourChoice), nullptr);
    g_signal_connect(view, "authenticate", G_CALLBACK(CancelAuthentication), nullptr);
    g_signal_connect(view, "show-option-menu", G_CALLBACK(CloseOptionMenu), nullptr);
    g_signal_connect(view, "context-menu", G_CALLBACK(DropContextMenu), nullptr);
}

WebPageDialogs::~WebPageDialogs() {
    // By now the weak pointers to this object have expired, so the alert's dismissal handler
    // returns without calling Answer.
    End();
}

bool WebPageDialogs::MayShow(const std::string& document) {
    if (refused_) return false;
    const auto now = std::chrono::steady_clock::now();
    const auto gap = Environment::Current().Service<WebEngine>().DialogGap();
    // With a gap of 3 s, dialogs that each open 1 s after the last answer count 1, 2, 3 and are
    // shown; the fourth makes 4 and is refused. One that opens 5 s after the answer starts again
    // at 1. Once refused_ is set, waiting does not help: only NewRun clears it.
    run_ = run_ > 0 && now - lastAnswered_ < gap ? run_ + 1 : 1;
    if (run_ <= RunLimit) return true;
    refused_ = true;
    PageConsole::WriteLine(
        this, "dialog run",
        "The page opened dialog after dialog; its further dialogs are answered as cancelled: " + document);
    return false;
}

void WebPageDialogs::NewRun() {
    run_ = 0;
    refused_ = false;
    offScreenNoted_ = false;
}

void WebPageDialogs::Ask(WebKitScriptDialog* dialog, const Asker& asker) {
    const auto kind = webkit_script_dialog_get_dialog_type(dialog);
    // A page leaving is never asked about: a person can always leave.
    if (kind == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
        // Answered before the checks below, so leaving works even for a refused page and uses up
        // none of its run.
        webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
        return;
    }
    // Unheld, the dialog is answered as cancelled when the signal returns (confirm false,
    // prompt null).
    if (asker.ForeignFrames) {
        // One line per document: a frame's loop of dialogs does not flood the console.
        if (!foreignNoted_)
            PageConsole::WriteLine(
                this, "dialog answered",
                "Answered a page dialog as cancelled: the page holds a frame of another site: " +
                    asker.Document);
        foreignNoted_ = true;
        return;
    }
    // A page the person has left asks nothing over the screens on top of it (one line each time
    // it is left).
    if (!asker.OnScreen) {
        if (!offScreenNoted_)
            PageConsole::WriteLine(
                this, "dialog answered",
                "Answered a page dialog as cancelled: the page is not on screen: " + asker.Document);
        offScreenNoted_ = true;
        return;
    }
    // MayShow counts the dialog, so it comes after the refusals above. It also comes before End,
    // which moves lastAnswered_ to now if a dialog is still open and would make the gap look like
    // zero.
    if (!Environment::HasCurrent() || !MayShow(asker.Document)) return;
    End();
    // The reference keeps the dialog unanswered after the signal returns; the deleter below gives
    // it back.
    webkit_script_dialog_ref(dialog);
    ++held_;
    // Whatever becomes of the view, the page gets its answer (by default, cancel).
    dialog_ = std::shared_ptr<WebKitScriptDialog>(dialog, [](WebKitScriptDialog* d) {
        webkit_script_dialog_close(d);
        webkit_script_dialog_unref(d);
    });
    const std::string message = DialogText(webkit_script_dialog_get_message(dialog));
    const std::string text = kind == WEBKIT_SCRIPT_DIALOG_PROMPT
                                 ? DialogText(webkit_script_dialog_prompt_get_default_text(dialog))
                                 : "";
    std::weak_ptr<WebPageDialogs> self = weak_from_this();
    // Held weakly, so that a step still waiting in the loop does not keep the dialog open after
    // End.
    std::weak_ptr<WebKitScriptDialog> asked = dialog_;
    PostStep([self, asked, kind, title = asker.Title, message, text] {
        auto dialogs = self.lock();
        // If a newer dialog has replaced this one meanwhile, its own step shows it, and this
        // step's text must not appear for it.
        if (dialogs && dialogs->dialog_ && asked.lock() == dialogs->dialog_)
            dialogs->Show(kind, title, message, text);
    });
}

void WebPageDialogs::Show(int kind, const std::string& title, const std::string& message,
                          const std::string& text) {
    // Moving alert_ out first makes the dismissal handler see another alert than its own and
    // return, so this cancel does not answer the dialog about to be shown.
    if (auto earlier = std::move(alert_))
        earlier->DismissWithClickedButtonIndex(earlier->CancelButtonIndex(), false);
    const bool asks = kind != WEBKIT_SCRIPT_DIALOG_ALERT;
    auto alert = asks ? std::make_shared<UIAlertView>(title, message, nullptr, "Cancel",
                                                      std::vector<std::string>{"OK"})
                      : std::make_shared<UIAlertView>(title, message, nullptr, "OK");
    if (kind == WEBKIT_SCRIPT_DIALOG_PROMPT) {
        alert->SetAlertViewStyle(UIAlertViewStyle::PlainTextInput);
        alert->GetTextField(0)->SetText(text);
    }
    std::weak_ptr<WebPageDialogs> self = weak_from_this();
    alert->Dismissed.Subscribe([self, kind](const std::shared_ptr<UIAlertView>& shown, long index) {
        auto dialogs = self.lock();
        if (!dialogs || dialogs->alert_ != shown) return;
        // An alert's only button, OK, is its cancel button, so the index alone would read as a
        // refusal; hence the test of the kind.
        dialogs->Answer(kind, index != shown->CancelButtonIndex() || kind == WEBKIT_SCRIPT_DIALOG_ALERT,
                        kind == WEBKIT_SCRIPT_DIALOG_PROMPT ? shown->GetTextField(0)->Text() : "");
    });
    alert_ = alert;
    alert->Show();
}

void WebPageDialogs::Answer(int kind, bool confirmed, const std::string& text) {
    if (dialog_ && kind == WEBKIT_SCRIPT_DIALOG_CONFIRM)
        webkit_script_dialog_confirm_set_confirmed(dialog_.get(), confirmed ? TRUE : FALSE);
    // A cancelled prompt gets no text at all, which the script sees as null; an empty text
    // confirmed with OK stays an empty string.
    if (dialog_ && kind == WEBKIT_SCRIPT_DIALOG_PROMPT && confirmed)
        webkit_script_dialog_prompt_set_text(dialog_.get(), text.c_str());
    lastAnswered_ = std::chrono::steady_clock::now();
    alert_.reset();
    // Closes the dialog, so the answer must be set above. The callback comes after it and finds
    // Open() false.
    dialog_.reset();
    if (answered_) answered_();
}

void WebPageDialogs::End() {
    auto alert = std::move(alert_);
    // Only a dialog really cancelled here counts as answered; with none open, the time the next
    // gap is measured from stays as it was.
    if (dialog_) lastAnswered_ = std::chrono::steady_clock::now();
    dialog_.reset();
    if (alert) alert->DismissWithClickedButtonIndex(alert->CancelButtonIndex(), false);
}

}  // namespace platform
