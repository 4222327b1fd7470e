/*
 * Shows a page's alert, confirm and prompt as alert views, and keeps the engine from opening
 * windows and menus of its own. Ask either lets a dialog be answered at once or holds it in
 * dialog_ and posts a step that calls Show. A pressed button comes back through the alert's
 * Dismissed event to Answer, which writes the result and drops dialog_; dropping it closes the
 * dialog, and that lets the page go on. End takes the same way out without a result, which the
 * page reads as cancel.
 */
#include "platform/ui/WebPageDialogs.h"

#include <webkit2/webkit2.h>

#include <vector>

#include "platform/core/Console.h"
#include "platform/core/Environment.h"
#include "platform/ui/UIAlertView.h"

namespace platform {

namespace {

// The engine returns null for a missing text, and a std::string must not be built from null.
std::string DialogText(const char* text) {
    return text != nullptr ? text : "";
}

// The host of the page's committed document: a page on its way elsewhere still speaks as the
// one shown.
std::string DocumentHost(const std::string& document) {
    WebKitSecurityOrigin* origin =
        document.empty() ? nullptr : webkit_security_origin_new_for_uri(document.c_str());
    std::string host =
        origin != nullptr ? DialogText(webkit_security_origin_get_host(origin)) : std::string();
    if (origin != nullptr) webkit_security_origin_unref(origin);
    return host;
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
    Console::WriteLine("The web view refused to print: " + PageOf(view));
    // TRUE marks the signal as handled, which stops the engine's default, its own print dialog;
    // the handlers below return it for the same reason.
    return TRUE;
}

gboolean CancelFileChoice(WebKitWebView* view, WebKitFileChooserRequest* request, gpointer) {
    Console::WriteLine("The web view cancelled choosing a file: " + PageOf(view));
    webkit_file_chooser_request_cancel(request);
    return TRUE;
}

gboolean CancelColourChoice(WebKitWebView* view, WebKitColorChooserRequest* request, gpointer) {
    Console::WriteLine("The web view cancelled choosing a colour: " + PageOf(view));
    webkit_color_chooser_request_cancel(request);
    return TRUE;
}

// The load goes on without credentials: the server's refusal is the page's failed load.
gboolean CancelAuthentication(WebKitWebView* view, WebKitAuthenticationRequest* request, gpointer) {
    Console::WriteLine("The web view cancelled a sign-in asked by " +
                       DialogText(webkit_authentication_request_get_host(request)) + ":" +
                       std::to_string(webkit_authentication_request_get_port(request)) + ": " + PageOf(view));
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

void RefuseEngineDialogs(WebKitWebView* view) {
    g_signal_connect(view, "print", G_CALLBACK(RefusePrint), nullptr);
    g_signal_connect(view, "run-file-chooser", G_CALLBACK(CancelFileChoice), nullptr);
    g_signal_connect(view, "run-color-chooser", G_CALLBACK(CancelColourChoice), nullptr);
    g_signal_connect(view, "authenticate", G_CALLBACK(CancelAuthentication), nullptr);
    g_signal_connect(view, "show-option-menu", G_CALLBACK(CloseOptionMenu), nullptr);
    g_signal_connect(view, "context-menu", G_CALLBACK(DropContextMenu), nullptr);
}

// Weak pointers to this object have expired by now, so the alert dismissed here cannot call back
// into Answer; the page still gets its cancel.
WebPageDialogs::~WebPageDialogs() {
    End();
}

bool WebPageDialogs::MayShow(const std::string& document) {
    if (refused_) return false;
    const auto now = Environment::Current().GetClock().Now();
    // Alerts that each open one second after the last answer count 1, 2, 3 and are shown; the
    // fourth sets refused_, which a person's action does not lift, only NewDocument. A gap of
    // three seconds or more, or a run_ of 0, starts again at 1.
    run_ = run_ > 0 && now - lastAnswered_ < SuccessiveWithin ? run_ + 1 : 1;
    if (run_ <= RunLimit) return true;
    refused_ = true;
    Console::WriteLine(
        "The page opened dialog after dialog; its further dialogs are answered as cancelled: " + document);
    return false;
}

void WebPageDialogs::Ask(WebKitScriptDialog* dialog, const std::string& document, bool foreignFrames) {
    const auto kind = webkit_script_dialog_get_dialog_type(dialog);
    // A page leaving is never asked about: a person can always leave.
    if (kind == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
        webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
        return;
    }
    // Unheld, the dialog is answered as cancelled when the signal returns (confirm false,
    // prompt null).
    if (foreignFrames) {
        // One line per document: a frame's loop of dialogs does not flood the console.
        if (!foreignNoted_)
            Console::WriteLine(
                "Answered a page dialog as cancelled: the page holds a frame of another site: " + document);
        foreignNoted_ = true;
        return;
    }
    // The environment is checked first because MayShow reads its clock. MayShow also counts the
    // dialog, so it must run just once for each.
    if (!Environment::HasCurrent() || !MayShow(document)) return;
    End();
    // The engine's reference ends with the signal; this one keeps the dialog, and the page's
    // scripts waiting on it, until the deleter below closes it.
    webkit_script_dialog_ref(dialog);
    // Whatever becomes of the view, the page gets its answer (by default, cancel).
    dialog_ = std::shared_ptr<WebKitScriptDialog>(dialog, [](WebKitScriptDialog* d) {
        webkit_script_dialog_close(d);
        webkit_script_dialog_unref(d);
    });
    const std::string title = DocumentHost(document);
    const std::string message = DialogText(webkit_script_dialog_get_message(dialog));
    const std::string text = kind == WEBKIT_SCRIPT_DIALOG_PROMPT
                                 ? DialogText(webkit_script_dialog_prompt_get_default_text(dialog))
                                 : "";
    std::weak_ptr<WebPageDialogs> self = weak_from_this();
    std::weak_ptr<WebKitScriptDialog> asked = dialog_;
    // Before this step runs, End may have dropped the dialog or another Ask replaced it. Comparing
    // the weak pointer with dialog_ discards such a stale step, and being weak it does not delay
    // the close.
    PostStep([self, asked, kind, title, message, text] {
        auto dialogs = self.lock();
        if (dialogs && dialogs->dialog_ && asked.lock() == dialogs->dialog_)
            dialogs->Show(kind, title, message, text);
    });
}

void WebPageDialogs::Show(int kind, const std::string& title, const std::string& message,
                          const std::string& text) {
    // dialog_ already holds the new dialog here. Moving the earlier alert out first makes its
    // Dismissed handler find another alert_ and return, so its cancel does not answer the new
    // dialog.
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
        // An alert's one button, OK, is its cancel button, so the index alone would read as a
        // refusal; the kind settles it.
        dialogs->Answer(kind, index != shown->CancelButtonIndex() || kind == WEBKIT_SCRIPT_DIALOG_ALERT,
                        kind == WEBKIT_SCRIPT_DIALOG_PROMPT ? shown->GetTextField(0)->Text() : "");
    });
    alert_ = alert;
    alert->Show();
}

void WebPageDialogs::Answer(int kind, bool confirmed, const std::string& text) {
    if (dialog_ && kind == WEBKIT_SCRIPT_DIALOG_CONFIRM)
        webkit_script_dialog_confirm_set_confirmed(dialog_.get(), confirmed ? TRUE : FALSE);
    // A cancelled prompt gets no text, so the page receives null; OK on an empty field gives it an
    // empty string instead.
    if (dialog_ && kind == WEBKIT_SCRIPT_DIALOG_PROMPT && confirmed)
        webkit_script_dialog_prompt_set_text(dialog_.get(), text.c_str());
    lastAnswered_ = Environment::Current().GetClock().Now();
    alert_.reset();
    dialog_.reset();
    // Called last, once the dialog is closed and Open() is false, so the callback finds the page
    // already released.
    if (answered_) answered_();
}

void WebPageDialogs::End() {
    // Taken out of alert_ before it is dismissed, so the Dismissed handler does not take this for
    // a person's answer and answered_ is not run.
    auto alert = std::move(alert_);
    // A dialog ended here counts as answered now, so one opened right after it continues the run;
    // with none held, the time stays as it was.
    if (dialog_ && Environment::HasCurrent()) lastAnswered_ = Environment::Current().GetClock().Now();
    dialog_.reset();
    if (alert) alert->DismissWithClickedButtonIndex(alert->CancelButtonIndex(), false);
}

void WebPageDialogs::NewDocument() {
    // lastAnswered_ can stay: with run_ at 0, MayShow does not look at it.
    run_ = 0;
    refused_ = false;
    foreignNoted_ = false;
}

}  // namespace platform
