#pragma once

#include "platform/ui/UITextView.h"

namespace hr {

// A text view on light grey ruled like note paper, one line per line of text.
class NoteTextView : public platform::UITextView {
  public:
    static constexpr const char* ExportedName = "Zerakmoor_NoteTextView";

    NoteTextView();

    static void Register();

    // Strokes the rules over the content and the visible height; each rule ends one point
    // lower than it starts.
    void Draw(platform::CGRect rect) override;
    std::string ExportedClassName() const override { return ExportedName; }
};

}  // namespace hr
