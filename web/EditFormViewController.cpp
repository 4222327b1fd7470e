#include "web/EditFormViewController.h"

#include "web/WebBridge.h"
#include "web/WebTexts.h"

namespace hr {

void EditFormViewController::Register() {
    platform::ClassRegistry::Register("Zerakmoor_EditFormViewController",
                                      [] { return std::make_shared<EditFormViewController>(); });
}

void EditFormViewController::ViewWillAppear(bool animated) {
    ZerakUIViewController::ViewWillAppear(animated);
    NavigationItem()->SetTitle(PageTitle);
}

void EditFormViewController::PageLoaded() {
    // The record's JSON is an object literal of the page's language as it stands.
    HandToPage(webbridge::FormatText(PageDataScriptFormat, {FormInfo.ToJson()}));
}

}  // namespace hr
