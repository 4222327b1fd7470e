/*
 * Registers six view classes by calling each one's own Register; a new view exported by name needs
 * its call added to this list.
 */
#include "views/RegisterViews.h"

#include "views/CustomOverlayView.h"
#include "views/LoadingOverlay.h"
#include "views/MyToolBar.h"
#include "views/NoteTextView.h"
#include "views/ShowPunchInfoView.h"
#include "views/TitleButton.h"

namespace hr {

void RegisterViews() {
    LoadingOverlay::Register();
    TitleButton::Register();
    MyToolBar::Register();
    NoteTextView::Register();
    CustomOverlayView::Register();
    ShowPunchInfoView::Register();
}

}  // namespace hr
