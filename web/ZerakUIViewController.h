#pragma once

#include <memory>
#include <string>

#include "platform/core/File.h"
#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "web/WebPageScreen.h"

namespace hr {

class AppDelegate;
class HrServiceClient;
class GetPictureCompletedEventArgs;

// The base of the screens that show a form page of the company web server. The page may ask
// for a photo for one of its attachments (through the picture screen, which uploads it), show
// an attachment full screen (from the picture cache or downloaded), or go back. PageLoaded
// runs after every page load, before the busy overlay goes.
class ZerakUIViewController : public WebPageScreen {
  public:
    ZerakUIViewController() = default;
    static void Register();
    std::string ExportedClassName() const override { return "Zerakmoor_ZerakUIViewController"; }

    void ViewWillDisappear(bool animated) override;
    void ViewWillAppear(bool animated) override;
    void ViewDidLoad() override;
    void DidReceiveMemoryWarning() override;
    virtual void PageLoaded() {}

    void OnLoadFinished() override;

    void ShowPhotoSourceSheet();
    void OnPhotoSourceChosen(long buttonIndex);
    void OnPicturePicked(const platform::NSDictionary& info);
    void ShowAttachment();
    // Main thread; the folder, file and busy overlay of the request that completed.
    void OnPictureDownloaded(const GetPictureCompletedEventArgs& e, const std::filesystem::path& folder,
                             const std::filesystem::path& file,
                             const std::shared_ptr<LoadingOverlay>& overlay);
    void ShowPreview(const std::shared_ptr<platform::UIImage>& image);
    void ClosePreview();

    std::string AttachmentName;
    std::string ListPageValue;
    std::string PagePath;
    std::string PageTitle;
    std::shared_ptr<AppDelegate> App;
    std::shared_ptr<HrServiceClient> Client;
    std::shared_ptr<platform::UIView> PreviewView;
    std::shared_ptr<platform::UIImageView> PreviewImageView;
    std::shared_ptr<platform::UIButton> PreviewCloseButton;
    std::shared_ptr<platform::UITapGestureRecognizer> PreviewTap;
    std::shared_ptr<platform::UIActionSheet> PhotoSourceSheet;

  protected:
    void PerformCommand(const std::string& command) override;

  private:
    void ShowAttachmentError();
};

}  // namespace hr
