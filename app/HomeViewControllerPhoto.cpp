// The profile photo of the home screen.
#include <exception>

#include "app/AppDelegate.h"
#include "app/HomeViewController.h"
#include "app/PhotoTexts.h"
#include "app/SharedTexts.h"
#include "device/Camera.h"
#include "platform/core/Base64.h"
#include "platform/core/Dictionary.h"
#include "platform/core/Environment.h"
#include "platform/core/File.h"
#include "platform/graphics/CGBitmapContext.h"
#include "platform/store/CorruptFile.h"
#include "platform/ui/SharedFrom.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIColor.h"
#include "service/HrServiceClient.h"
#include "service/ServiceConnector.h"

namespace hr {
namespace {

constexpr int PhotoSide = 96;
constexpr std::size_t PhotoBytesPerRow = PhotoSide * 4;

// What the GetHeadImage handler needs: the screen, and the last picture it loaded.
struct HeadImageContext {
    std::weak_ptr<HomeViewController> Home;
    std::shared_ptr<platform::UIImage> LoadedImage;
};

// A plain file-name component: no separator, no NUL, not "." or "..".
bool IsPlainName(const std::string& name) {
    return name.find('/') == std::string::npos && name.find('\0') == std::string::npos && name != "." &&
           name != "..";
}

void ShowAlert(const char* text) {
    auto alert = std::make_shared<platform::UIAlertView>(ErrorTitle, text, nullptr, CancelButtonText);
    alert->Show();
}

// The main-thread part of the GetHeadImage reply.
void ShowReceivedHeadImage(HeadImageContext& context, const GetHeadImageCompletedEventArgs& e) {
    auto home = context.Home.lock();
    if (!home || !home->headImageView) return;
    std::string text;
    try {
        const auto result = e.Result();
        if (!result) return;
        const auto json = platform::Dictionary::parse(*result);
        if (!json.is_string()) return;  // not the reply's form: the photo stays as it is
        text = json.get<std::string>();
    } catch (const std::exception&) {
        return;  // a failed call or an unreadable reply: the photo stays as it is
    }
    if (text.empty()) return;
    std::shared_ptr<platform::UIImage> image;
    try {
        // Read no larger than the photo is drawn: the back office may hold any size.
        image = platform::UIImage::LoadFromData(
            platform::Base64::Decode(text),
            platform::UIImage::PixelSideFor(home->headImageView->Frame().Size));
    } catch (const std::exception&) {
        return;  // not base-64: the photo stays as it is
    }
    context.LoadedImage = image;
    home->headImageView->SetImage(image);
}

}  // namespace

void HomeViewController::StyleHeadImage() {
    const auto& layer = headImageView->Layer();
    layer->SetCornerRadius(headImageView->Frame().Height() / 2);
    layer->SetMasksToBounds(true);
    headImageView->SetClipsToBounds(true);
    layer->SetShadowOffset({4, 4});
    layer->SetShadowOpacity(0.5F);
    layer->SetShadowRadius(2);
    layer->SetBorderWidth(2);
    layer->SetBorderColor(platform::UIColor::White().AsCGColor());
}

void HomeViewController::AddHeadImageTap() {
    if (HeadImageTap) headImageView->RemoveGestureRecognizer(HeadImageTap);
    headImageView->SetUserInteractionEnabled(true);
    std::weak_ptr<HomeViewController> self = platform::SharedFrom<HomeViewController>(this);
    HeadImageTap = std::make_shared<platform::UITapGestureRecognizer>([self] {
        if (auto home = self.lock()) home->ShowHeadImageSheet();
    });
    headImageView->AddGestureRecognizer(HeadImageTap);
}

void HomeViewController::ShowHeadImageSheet() {
    if (PhotoSourceSheet) PhotoSourceSheet->RemoveFromSuperview();
    PhotoSourceSheet = std::make_shared<platform::UIActionSheet>(
        "", "", "", std::vector<std::string>{CameraButtonText, PhotoLibraryButtonText});
    PhotoSourceSheet->SetCancelButtonIndex(PhotoSourceSheet->AddButton(CancelButtonText));
    std::weak_ptr<HomeViewController> self = platform::SharedFrom<HomeViewController>(this);
    PhotoSourceSheet->Clicked.Subscribe(
        [self](const std::shared_ptr<platform::UIActionSheet>& sheet, long index) {
            if (auto home = self.lock()) home->OnHeadImageSourceChosen(sheet, index);
        });
    PhotoSourceSheet->ShowInView(View());
}

void HomeViewController::OnHeadImageSourceChosen(const std::shared_ptr<platform::UIActionSheet>& /*sender*/,
                                                 long buttonIndex) {
    using Source = platform::UIImagePickerControllerSourceType;
    auto self = platform::SharedFrom<HomeViewController>(this);
    std::weak_ptr<HomeViewController> weak = self;
    auto picked = [weak](const platform::NSDictionary& info) {
        if (auto home = weak.lock()) home->OnHeadImagePicked(info);
    };
    if (buttonIndex == 0) {
        if (platform::UIImagePickerController::IsSourceTypeAvailable(Source::Camera)) {
            Camera::TakePicture(self, picked);
        } else {
            ShowAlert(CameraUnavailableText);
        }
    } else if (buttonIndex == 1) {
        if (platform::UIImagePickerController::IsSourceTypeAvailable(Source::PhotoLibrary)) {
            Camera::SelectPicture(self, picked);
        } else {
            ShowAlert(PhotoLibraryUnavailableText);
        }
    }
}

std::optional<std::filesystem::path> HomeViewController::HeadImagePath() const {
    const std::string key = User ? User->PersonId.value_or("") : "";
    if (!IsPlainName(key)) return std::nullopt;
    return platform::Environment::Current().DocumentsFolder() / (key + PictureFileExtension);
}

void HomeViewController::OnHeadImagePicked(const platform::NSDictionary& info) {
    auto entry = info.find(PickedImageKey);
    auto picked = entry == info.end() ? nullptr : std::dynamic_pointer_cast<platform::UIImage>(entry->second);
    if (!picked) {
        ShowAlert(NoPictureText);
        return;
    }
    platform::CGBitmapContext context(PhotoSide, PhotoSide, 8, PhotoBytesPerRow,
                                      platform::CGImageAlphaInfo::PremultipliedFirst);
    // Drawn turned upright, so that a camera picture taken sideways is neither stored nor
    // sent sideways; the new picture needs no orientation of its own.
    context.DrawImage({0, 0, PhotoSide, PhotoSide}, *picked->Bitmap(),
                      platform::UIImage::ToImageOrientation(picked->Orientation()));
    auto image = std::make_shared<platform::UIImage>(context.ToImage(), 0, platform::UIImageOrientation::Up);
    const auto png = image->AsPNG();
    // A key that is no plain file name is never used as a path: the photo is then sent and
    // shown but not stored.
    if (const auto path = HeadImagePath()) {
        try {
            platform::Environment::Current().Documents().WriteAtomic(path->filename().string(), png);
        } catch (const std::exception&) {
            return;  // not stored: nothing is sent and the photo stays as it was
        }
    }
    SendHeadImage(png);
    headImageView->SetImage(image);
}

void HomeViewController::SendHeadImage(const std::vector<std::uint8_t>& png) {
    std::string text = platform::Base64::Encode(png);
    auto client = ServiceConnector().Client();
    client->UploadHeadImageCompleted.Subscribe(
        [](HrServiceClient&, const UploadHeadImageCompletedEventArgs&) {
            // The outcome is not used: the file and the shown photo keep the new picture.
        });
    client->UploadHeadImageAsync(User ? User->PersonId : std::nullopt, std::move(text));
}

void HomeViewController::LoadHeadImage() {
    const auto path = HeadImagePath();
    if (path && platform::File::Exists(*path)) {
        bool tooLarge = false;
        if (auto image = platform::UIImage::FromFile(
                path->string(), platform::UIImage::PixelSideFor(headImageView->Frame().Size), &tooLarge)) {
            headImageView->SetImage(image);
            return;
        }
        // An unreadable photo counts as none: kept aside, so that the back office's shows.
        platform::CorruptFile::KeepAside(*path, tooLarge ? "too large a picture" : "not a picture");
    }
    auto context = std::make_shared<HeadImageContext>();
    context->Home = platform::SharedFrom<HomeViewController>(this);
    auto* loop = &platform::Environment::Current().MainLoop();
    auto client = ServiceConnector().Client();
    client->GetHeadImageCompleted.Subscribe(
        [context, loop](HrServiceClient&, const GetHeadImageCompletedEventArgs& e) {
            loop->InvokeSync([&] { ShowReceivedHeadImage(*context, e); });
        });
    client->GetHeadImageAsync(User ? User->PersonId : std::nullopt);
}

}  // namespace hr
