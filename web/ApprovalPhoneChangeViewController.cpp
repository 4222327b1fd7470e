/*
 * Titles the screen from PageTitle and, each time PageLoaded runs, hands the 14 values to the page
 * in one script. The values are read at that moment, so they must be set before the page finishes
 * loading.
 */
#include "web/ApprovalPhoneChangeViewController.h"

#include "web/WebBridge.h"
#include "web/WebTexts.h"

namespace hr {

void ApprovalPhoneChangeViewController::Register() {
    platform::ClassRegistry::Register("Zerakmoor_ApprovalPhoneChangeViewController",
                                      [] { return std::make_shared<ApprovalPhoneChangeViewController>(); });
}

void ApprovalPhoneChangeViewController::ViewWillAppear(bool animated) {
    ZerakUIViewController::ViewWillAppear(animated);
    NavigationItem()->SetTitle(PageTitle);
}

void ApprovalPhoneChangeViewController::PageLoaded() {
    // The page takes value 14 in the fifth place.
    std::vector<std::string> arguments;
    // List order is argument order: Value5 goes sixth and Value13 last.
    for (const auto* value : {&Value1, &Value2, &Value3, &Value4, &Value14, &Value5, &Value6, &Value7, &Value8,
                              &Value9, &Value10, &Value11, &Value12, &Value13})
        arguments.push_back(webbridge::ScriptString(*value));
    HandToPage(webbridge::FormatText(PhoneChangeScriptFormat, arguments));
}

}  // namespace hr
