#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/PictureLimits.h"
#include "platform/soap/BasicHttpBinding.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIViewController.h"

namespace hr {

class AppDelegate;
class HrServiceClient;
class LoadingOverlay;

// Names a picture taken or chosen for a form's attachment and uploads it. After a successful
// upload it leaves the picture's id and file name on the application delegate for the form
// screen below, keeps a copy in the picture cache when caching is on, and closes.
class PictureViewcontroller : public platform::UIViewController {
  public:
    // One per upload started by a tap on the save button.
    struct UploadContext {
        std::shared_ptr<LoadingOverlay> Overlay;
        std::string PictureId;
        std::vector<std::uint8_t> Png;
        std::weak_ptr<PictureViewcontroller> Screen;
    };

    // The largest picture, as PNG, the screen uploads: one the client can read back from its
    // picture cache and download again, as base-64 in a reply within the binding's limit (with
    // a megabyte of it for the reply's envelope and quoting). A larger one is refused at once.
    static constexpr std::size_t MaxPictureBytes = std::min<std::size_t>(
        platform::PictureLimits::MaxFileBytes,
        (platform::BasicHttpBinding::DefaultMaxReceivedMessageSize - 1024 * 1024) / 4 * 3);

    PictureViewcontroller();
    static void Register();
    std::string ExportedClassName() const override { return "PictureViewcontroller"; }

    void ViewWillDisappear(bool animated) override;
    void ViewWillAppear(bool animated) override;
    void ViewDidLoad() override;
    void DidReceiveMemoryWarning() override;

    void SaveButtonClicked();
    void OnUploadSucceeded(UploadContext& context);
    void OnUploadFailed(UploadContext& context);
    bool OnReturnKey(platform::UITextField& field);
    void ReleaseOutlets();

    std::string AttachmentName;
    std::shared_ptr<platform::UIImage> PictureImage;
    std::shared_ptr<HrServiceClient> Client;
    std::shared_ptr<AppDelegate> App;
    std::shared_ptr<platform::UIButton> buttonSave;
    std::shared_ptr<platform::UIImageView> myImageView;
    std::shared_ptr<platform::UITextField> textFileName;
};

}  // namespace hr
