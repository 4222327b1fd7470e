#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Environment.h"
#include "platform/ui/UIDriver.h"

namespace host {

// What a type line reaches, worked out in one place: the line's echo, the check for a secret
// typed without quotes and the typing all take it from here, so they cannot disagree.
//
//   type TEXT         the alert's field being edited (else its first) when the alert on top has
//                     fields; else the page field or text field being edited
//   type FIELD TEXT   the alert's field by its number when the alert on top has fields; else
//                     the field FIELD names (UIDriver::FindField)
//
// The text shows in the echo only when it goes into a field known not to be secure; typed into
// a secure field, or where nothing takes it, it is masked. A two-word line whose first word
// could be part of the text is masked whole and refused, the word on quoting given: while a
// secure field is being edited, when the word names no field by its name, number, placeholder
// or label (it names nothing, a view that takes no text, or a field only by the text typed
// into it); else when it names nothing on the screen.
struct TypeTarget {
    std::shared_ptr<platform::UIView> view;  // what the text goes into; null: nothing
    std::string error;                       // why nothing is typed, when view is null
    bool secret = true;                      // the text is masked
    bool nameShown = false;                  // a two-word line's first word shows as typed

    // The words of the line after "type": the text, or a field's name and the text.
    static TypeTarget Resolve(platform::Environment& environment, platform::UIDriver& driver,
                              const std::vector<std::string>& words);
};

}  // namespace host
