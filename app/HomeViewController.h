#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/File.h"
#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UIViewController.h"
#include "service/FunctionEntry.h"
#include "service/UserRecord.h"
#include "views/MenuItem.h"

namespace hr {

// The first tab of the signed-in client: the user's name and information line, the profile
// photo and a grid of buttons for the back-office functions granted to the user that the
// client knows. The menu is built once, when the view loads.
class HomeViewController : public platform::UIViewController {
  public:
    HomeViewController();
    // Exports the class and its interface file.
    static void Register();
    std::string ExportedClassName() const override { return "HomeViewController"; }

    void DidReceiveMemoryWarning() override;
    void ViewDidLoad() override;
    void ViewDidAppear(bool animated) override;
    void ViewWillAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;

    // One button per known feature the list grants, in the fixed feature order; the first
    // entry with a feature's code gives its title. A missing list shows an error banner.
    void BuildMenu(const std::optional<std::vector<FunctionEntry>>& functions);
    // The same menu over any records with a FeatureCode and a Title; nothing calls it.
    template <typename Record>
    void BuildMenuAlternate(const std::optional<std::vector<Record>>& records) {
        if (!records) return BuildMenu(std::nullopt);
        std::vector<FunctionEntry> functions;
        for (const auto& record : *records) functions.push_back({record.FeatureCode, record.Title});
        BuildMenu(functions);
    }

    // Pushes a screen of the menu on this tab's stack, titled, with the tab bar hidden.
    void OpenMenuScreen(const std::shared_ptr<platform::UIViewController>& screen, const std::string& title);

    // The profile photo: a circle with a white border that a tap lets the user replace with
    // a picture from the camera or the photo library. The picture is stored as a 96 x 96
    // PNG file named by the user's head-image key in the documents folder and sent to the
    // back office; without that file the photo is fetched from the back office (and only
    // shown).
    void StyleHeadImage();
    void AddHeadImageTap();
    void LoadHeadImage();
    void ShowHeadImageSheet();
    void OnHeadImageSourceChosen(const std::shared_ptr<platform::UIActionSheet>& sender, long buttonIndex);
    void OnHeadImagePicked(const platform::NSDictionary& info);
    void SendHeadImage(const std::vector<std::uint8_t>& png);
    // The photo file of the user's head-image key; nullopt when the key is not a plain
    // file-name component, so that server data never names another path.
    std::optional<std::filesystem::path> HeadImagePath() const;

    // Nothing calls these.
    void SetHeaderTitle();
    void ReleaseOutlets();
    int Counter() const { return counter_; }
    void SetCounter(int counter) { counter_ = counter; }

    std::vector<MenuItem> MenuItems;
    std::optional<UserRecord> User;
    std::shared_ptr<platform::UIActionSheet> PhotoSourceSheet;
    std::shared_ptr<platform::UITapGestureRecognizer> HeadImageTap;
    std::shared_ptr<platform::UIImageView> backgroundImageView;
    std::shared_ptr<platform::UIImageView> headImageView;
    std::shared_ptr<platform::UILabel> lblHeader;
    std::shared_ptr<platform::UILabel> lblUserInfo;
    std::shared_ptr<platform::UILabel> lblUserName;
    std::shared_ptr<platform::UIScrollView> scrollView;

  private:
    // The action of a menu button.
    void OpenFeature(int feature);

    int counter_ = 0;
};

}  // namespace hr
