/*
 * Sets the note view's colours and font, and strokes its ruled lines in one path on each draw.
 */
#include "views/NoteTextView.h"

#include <memory>

#include "platform/ui/UIGraphics.h"

namespace hr {

using namespace platform;

NoteTextView::NoteTextView() {
    SetBackgroundColor(UIColor::FromRGB(229, 229, 229));
    SetFont(UIFont::SystemFontOfSize(18));
}

void NoteTextView::Register() {
    ClassRegistry::Register(ExportedName, [] { return std::make_shared<NoteTextView>(); });
}

void NoteTextView::Draw(CGRect) {
    auto context = UIGraphics::GetCurrentContext();
    if (!context) return;
    context->SetStrokeColor(0, 0, 0, 1);
    context->SetLineWidth(1);
    context->BeginPath();
    const CGFloat leading = Font().Leading();
    const CGRect bounds = Bounds();
    const CGFloat lines = (ContentSize().Height + bounds.Height()) / leading;
    const CGFloat baselineOffset = 6;
    // With a leading of 20, content 100 high and bounds 300 high, lines is 20, so rules 1 to 19
    // start at y 26.5 to 386.5. The leading test stops a zero leading, whose division gives no
    // finite limit, from looping on.
    for (int i = 1; leading > 0 && i < lines; ++i) {
        context->MoveTo(bounds.X() + 10, leading * i + 0.5 + baselineOffset);
        context->AddLineToPoint(bounds.Width() - 10, leading * i + 1.5 + baselineOffset);
    }
    context->ClosePath();
    context->StrokePath();
}

}  // namespace hr
