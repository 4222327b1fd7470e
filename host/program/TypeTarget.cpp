/*
 * Works out which field the words of a type command mean, and whether the text is secret. A single
 * word is text for the alert on top or the field being edited; with more words the first names the
 * field. That first word may really be the start of a password with a blank in it, so an error
 * repeats it only when no secure field is being edited.
 */
#include "host/program/TypeTarget.h"

#include <algorithm>

#include "host/program/Command.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIKitState.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIWebPageElement.h"
#include "platform/ui/UIWindow.h"

namespace host {

namespace {

// A null view gives false, here and in Secure, because casting a null pointer gives null; Resolve
// relies on this when nothing is being edited.
bool TakesText(const std::shared_ptr<platform::UIView>& view) {
    if (auto element = std::dynamic_pointer_cast<platform::UIWebPageElement>(view))
        return element->Info().ElementRole == platform::UIWebPageElement::Role::Field;
    return std::dynamic_pointer_cast<platform::UITextField>(view) ||
           std::dynamic_pointer_cast<platform::UITextView>(view);
}

// A page's password field is as secret as the client's own secure fields.
bool Secure(const std::shared_ptr<platform::UIView>& view) {
    if (auto field = std::dynamic_pointer_cast<platform::UITextField>(view)) return field->SecureTextEntry();
    auto element = std::dynamic_pointer_cast<platform::UIWebPageElement>(view);
    return element && element->Info().Type == "password";
}

// The fields are counted by asking for 0, 1, 2 and so on until GetTextField throws out_of_range;
// an alert without fields gives an empty list.
std::vector<std::shared_ptr<platform::UITextField>> AlertFields(const platform::UIAlertView& alert) {
    std::vector<std::shared_ptr<platform::UITextField>> fields;
    for (long i = 0;; ++i) {
        try {
            fields.push_back(alert.GetTextField(i));
        } catch (const std::out_of_range&) {
            return fields;
        }
    }
}

}  // namespace

// words must not be empty: any count but one goes on to words.front().
TypeTarget TypeTarget::Resolve(platform::Environment& environment, platform::UIDriver& driver,
                               const std::vector<std::string>& words) {
    TypeTarget target;
    driver.Settle();
    auto& kit = environment.Service<platform::UIKitState>();
    const auto& modals = kit.AlertWindow()->Subviews();
    const auto top = modals.empty() ? nullptr : modals.back();
    const auto alert = std::dynamic_pointer_cast<platform::UIAlertView>(top);
    const auto alertFields =
        alert ? AlertFields(*alert) : std::vector<std::shared_ptr<platform::UITextField>>{};

    // The field being edited: the page's focused field when a page has the keyboard, else the
    // text field or view that has it, on the screen.
    std::shared_ptr<platform::UIView> edited = driver.EditedPageField();
    if (auto responder = kit.FirstResponder();
        !edited && TakesText(responder) && driver.IsOnScreen(responder))
        edited = responder;
    const bool secureEdited = Secure(edited);

    if (words.size() == 1) {
        if (!alertFields.empty()) {
            // The edited field is kept if it is the alert's own; otherwise, also when edited is
            // null, the text goes to the alert's first field.
            const auto found = std::find(alertFields.begin(), alertFields.end(), edited);
            target.view = found != alertFields.end() ? *found : alertFields.front();
        } else if (top) {
            target.error = "the " + top->Describe().Kind + " on top has no field";
        } else if (edited) {
            target.view = edited;
        } else {
            target.error = "no field is being edited: name the field (type FIELD TEXT)";
        }
        target.secret = !target.view || Secure(target.view);
        return target;
    }

    const std::string& name = words.front();
    if (const auto index = Command::Index(name); index && !alertFields.empty()) {
        if (static_cast<std::size_t>(*index) < alertFields.size())
            target.view = alertFields[static_cast<std::size_t>(*index)];
        // With two fields an index of 2 finds none; the word may then be named as a wrong number,
        // unless a secure field is being edited.
        target.nameShown = target.view || !secureEdited;
    } else {
        const auto found = driver.FindField(name);
        target.view = found.view;
        // By its name, placeholder or label; not by the text it holds.
        const bool byName = found.naming == platform::UIDriver::Naming::Name ||
                            found.naming == platform::UIDriver::Naming::Label;
        // While a secure field is being edited, a view found only by the text it holds is not
        // accepted.
        target.nameShown = target.view && (byName || !secureEdited);
    }
    if (!target.nameShown) {
        // Said without the word: it may be the secret's.
        target.view = nullptr;
        target.error = secureEdited ? "the first word is no field's name (not shown: a secure field is being "
                                      "edited); quote a text with blanks (type \"two words\")"
                                    : "nothing on the screen is called the first word (not shown: it may be "
                                      "part of the text); quote a text with blanks (type \"two words\")";
        return target;
    }
    // Only the index branch gets here without a view, and then no secure field is being edited.
    if (!target.view) target.error = "the alert has no text field " + name;
    // A missing view, or one that takes no text, makes the text secret too.
    target.secret = !TakesText(target.view) || Secure(target.view);
    return target;
}

}  // namespace host
