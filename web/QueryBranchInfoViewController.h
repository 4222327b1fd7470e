#pragma once

#include <string>

#include "web/WebPageScreen.h"

namespace hr {

// The company's branch list; picking a branch reads its eight values from the page and opens
// the branch maintenance screen with them. The page is refreshed on every appearance.
class QueryBranchInfoViewController : public WebPageScreen {
  public:
    QueryBranchInfoViewController() = default;
    static void Register();
    std::string ExportedClassName() const override { return "Zerakmoor_QueryBranchInfoViewController"; }

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;

  protected:
    // Only the open command acts: the list page has no back link of its own, and the
    // navigation bar's back button leaves the screen.
    void PerformCommand(const std::string& command) override;
};

}  // namespace hr
