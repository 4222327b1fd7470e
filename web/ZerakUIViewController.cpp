/*
 * Runs a form page whose commands bring in a picture or show an attachment. For a photo, the
 * page's attachment name is read, the person picks a source, and the picked image goes to
 * PictureViewcontroller; a result waiting in App's PendingPictureId and PendingPictureFile is
 * handed to the page by ViewWillAppear. An attachment is taken from the cache folder or else
 * requested from Client, and OnPictureDownloaded decodes and previews it. The preview covers the
 * page, so OnTop answers false until ClosePreview.
 */
#include "web/ZerakUIViewController.h"

#include <any>
#include <atomic>
#include <exception>
#include <system_error>

#include "app/AppDelegate.h"
#include "app/PhotoTexts.h"
#include "app/SharedTexts.h"
#include "device/Camera.h"
#include "platform/core/Base64.h"
#include "platform/core/Console.h"
#include "platform/core/Environment.h"
#include "platform/core/File.h"
#include "platform/ui/SharedFrom.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UINavigationController.h"
#include "platform/web/PageConsole.h"
#include "service/HrServiceClient.h"
#include "service/ServiceConnector.h"
#include "views/LoadingOverlay.h"
#include "views/MessageBanner.h"
#include "web/PictureViewcontroller.h"
#include "web/WebBridge.h"
#include "web/WebTexts.h"

namespace hr {
namespace {

// A name the page gives may only ever name a file directly in the cache folder.
bool IsPlainFileName(const std::string& name) {
    // Refuses "a/b", "." and "..", while "a.b" passes. A zero byte is refused because system file
    // calls stop at it, which would cut off the extension added later.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\0') == std::string::npos &&
           name != "." && name != "..";
}

void ShowErrorAlert(const char* text) {
    auto alert = std::make_shared<platform::UIAlertView>(ErrorTitle, text, nullptr, CancelButtonText);
    alert->Show();
}

}  // namespace

void ZerakUIViewController::Register() {
    platform::ClassRegistry::Register("Zerakmoor_ZerakUIViewController",
                                      [] { return std::make_shared<ZerakUIViewController>(); });
}

void ZerakUIViewController::ViewDidLoad() {
    WebPageScreen::ViewDidLoad();
    Client = ServiceConnector().Client();
    App = AppDelegate::Shared();
    // The App object is shared, so a result left there by an earlier form would otherwise be
    // handed to this one on its first appearance.
    App->PendingPictureId.clear();
    App->PendingPictureFile.clear();
    CreateWebView(FrameRule::BaseScreen);
    AddBridge();
    SubscribeLoadEvents();
    // PagePath goes in as it stands, not through PageAddress, whose encoding would turn each '/'
    // into %2F and break the path.
    LoadPage(webbridge::FormatText(FormPageAddressFormat, {App->WebBaseAddress, PagePath}),
             App->WebBaseAddress);
}

void ZerakUIViewController::ViewWillAppear(bool animated) {
    WebPageScreen::ViewWillAppear(animated);
    SetToolbarHidden(true);
    SetHidesBottomBarWhenPushed(true);
    // Both values are needed, and both are cleared below whether or not HandToPage ran the script,
    // so a result is offered once. ScriptString adds the quotes itself: 7 and a.jpg give
    // setPicture("7", "a.jpg").
    if (!App->PendingPictureId.empty() && !App->PendingPictureFile.empty()) {
        HandToPage(
            webbridge::FormatText(PictureResultScript, {webbridge::ScriptString(App->PendingPictureId),
                                                        webbridge::ScriptString(App->PendingPictureFile)}));
    }
    App->PendingPictureId.clear();
    App->PendingPictureFile.clear();
}

void ZerakUIViewController::ViewWillDisappear(bool animated) {
    WebPageScreen::ViewWillDisappear(animated);
    SetToolbarHidden(false);
}

void ZerakUIViewController::DidReceiveMemoryWarning() {
    WebPageScreen::DidReceiveMemoryWarning();
}

void ZerakUIViewController::OnLoadFinished() {
    PageLoaded();
    WebPageScreen::OnLoadFinished();
}

void ZerakUIViewController::PerformCommand(const std::string& command) {
    if (command == TakePhotoCommand) {
        // The name is read now, before the sheet opens, and waits in AttachmentName until
        // OnPicturePicked passes it on.
        AttachmentName = RunPageScript(AttachmentNameScript);
        ShowPhotoSourceSheet();
    } else if (command == ViewAttachmentCommand) {
        ShowAttachment();
    } else if (command == BackCommand) {
        if (auto navigation = NavigationController()) navigation->PopViewController(true);
    }
}

void ZerakUIViewController::ShowPhotoSourceSheet() {
    // The order of these titles is the contract with OnPhotoSourceChosen, which takes 0 as the
    // camera and 1 as the library.
    PhotoSourceSheet = std::make_shared<platform::UIActionSheet>(
        "", "", "", std::vector<std::string>{CameraButtonText, PhotoLibraryButtonText});
    PhotoSourceSheet->SetCancelButtonIndex(PhotoSourceSheet->AddButton(CancelButtonText));
    std::weak_ptr<ZerakUIViewController> screen = platform::SharedFrom<ZerakUIViewController>(this);
    PhotoSourceSheet->Clicked.Subscribe(
        [screen](const std::shared_ptr<platform::UIActionSheet>&, long index) {
            if (auto self = screen.lock()) self->OnPhotoSourceChosen(index);
        });
    PhotoSourceSheet->ShowInView(View());
}

void ZerakUIViewController::OnPhotoSourceChosen(long buttonIndex) {
    using Source = platform::UIImagePickerControllerSourceType;
    auto self = platform::SharedFrom<ZerakUIViewController>(this);
    std::weak_ptr<ZerakUIViewController> screen = self;
    auto picked = [screen](const platform::NSDictionary& info) {
        if (auto form = screen.lock()) form->OnPicturePicked(info);
    };
    if (buttonIndex == 0) {
        if (!platform::UIImagePickerController::IsSourceTypeAvailable(Source::Camera)) {
            ShowErrorAlert(CameraUnavailableText);
        } else {
            Camera::TakePicture(self, picked);
        }
    } else if (buttonIndex == 1) {
        if (!platform::UIImagePickerController::IsSourceTypeAvailable(Source::PhotoLibrary)) {
            ShowErrorAlert(PhotoLibraryUnavailableText);
        } else {
            Camera::SelectPicture(self, picked);
        }
    }
}

void ZerakUIViewController::OnPicturePicked(const platform::NSDictionary& info) {
    // A missing entry and one that is no UIImage both give a null image, since the pointer cast
    // yields null instead of throwing.
    auto entry = info.find(PickedImageKey);
    auto image = entry == info.end() ? nullptr : std::dynamic_pointer_cast<platform::UIImage>(entry->second);
    if (!image) {
        ShowErrorAlert(NoPictureText);
        return;
    }
    auto picture = std::make_shared<PictureViewcontroller>();
    picture->AttachmentName = AttachmentName;
    picture->PictureImage = image;
    if (auto navigation = NavigationController()) {
        navigation->PushViewController(picture, true);
        navigation->SetNavigationBarHidden(true, true);
    }
}

void ZerakUIViewController::ShowAttachmentError() {
    MessageBanner::Show(ErrorTitle, AttachmentErrorText, MessageBanner::ErrorKind);
}

// Asks the page for a name, then tries the cached file and starts a download only if that gives no
// image. A cached picture is previewed without an overlay or a request; otherwise the answer comes
// in OnPictureDownloaded. Standard exceptions on the way end in the catch below, which takes this
// request's overlay off again.
void ZerakUIViewController::ShowAttachment() {
    std::shared_ptr<LoadingOverlay> shown;
    try {
        const std::string name = RunPageScript(ShowAttachmentNameScript);
        if (!IsPlainFileName(name)) {
            platform::PageConsole::WriteLine(PageKey(), "attachment",
                                             "Refused an attachment name that is no plain file name.");
            ShowAttachmentError();
            return;
        }
        const auto folder = platform::Environment::Current().DocumentsFolder() / CacheFolder;
        const auto file = folder / (name + PictureFileExtension);
        // The preview fills the screen's view: the picture is read no larger.
        if (auto cached = platform::UIImage::FromFile(
                file.string(), platform::UIImage::PixelSideFor(View()->Frame().Size))) {
            ShowPreview(cached);
            return;
        }
        // This local pointer stays with the request even if a page load or another request
        // replaces Overlay, so the right overlay can be hidden later.
        shown = std::make_shared<LoadingOverlay>(View()->Frame(), LoadingText);
        // The latest request's overlay replaces an earlier one; each request takes its own off.
        HideOverlay();
        Overlay = shown;
        View()->AddSubview(shown);

        std::weak_ptr<ZerakUIViewController> screen = platform::SharedFrom<ZerakUIViewController>(this);
        auto* loop = &platform::Environment::Current().MainLoop();
        // This request's own handler (the user state tells requests apart): it handles its
        // own completion only, once, and leaves the event when it does.
        auto token = std::make_shared<std::atomic<platform::Event<>::Token>>(0);
        // Only the address of this int matters: it is the request's tag. The handler keeps a copy
        // of the pointer, so the address cannot be given to another request while the handler
        // exists.
        auto request = std::make_shared<int>(0);
        const void* tag = request.get();
        std::weak_ptr<HrServiceClient> weakClient = Client;
        *token = Client->GetPictureCompleted.Subscribe(
            [screen, loop, folder, file, token, request, tag, weakClient, shown](
                HrServiceClient&, const GetPictureCompletedEventArgs& e) {
                // The pointer form of any_cast gives null instead of throwing when the state has
                // another type; it matches only exactly const void*, the type of tag.
                const auto* state = std::any_cast<const void*>(&e.UserState());
                if (state == nullptr || *state != tag) return;
                // The token was stored when Subscribe returned, before GetPictureAsync started the
                // request, so this request's own completion finds it set.
                if (auto client = weakClient.lock()) client->GetPictureCompleted.Unsubscribe(token->load());
                // Capturing by reference works only because InvokeSync waits until the call has
                // finished; a deferred call would find e and the locals gone.
                loop->InvokeSync([&] {
                    if (auto self = screen.lock()) self->OnPictureDownloaded(e, folder, file, shown);
                });
            });
        Client->GetPictureAsync(name, tag);
    } catch (const std::exception& error) {
        platform::PageConsole::WriteLine(PageKey(), "attachment",
                                         std::string("The attachment could not be shown: ") + error.what());
        if (shown) shown->Hide();
        if (Overlay == shown) Overlay.reset();
        ShowAttachmentError();
    }
}

// The result is expected to be a JSON string of Base64 text, so parsing, decoding and reading the
// image can each fail, and each failure ends in the same banner. The overlay passed in is this
// request's own and goes first, whatever the outcome; Overlay is cleared only if it still points
// to it.
void ZerakUIViewController::OnPictureDownloaded(const GetPictureCompletedEventArgs& e,
                                                const std::filesystem::path& /*folder*/,
                                                const std::filesystem::path& file,
                                                const std::shared_ptr<LoadingOverlay>& overlay) {
    auto fail = [this] { ShowAttachmentError(); };
    overlay->Hide();
    if (Overlay == overlay) Overlay.reset();
    std::string text;
    try {
        const auto result = e.Result();
        const auto json = platform::Dictionary::parse(result.value_or(""));
        if (!json.is_string()) return fail();
        text = json.get<std::string>();
    } catch (const std::exception&) {
        return fail();
    }
    if (text.empty()) return;
    std::vector<std::uint8_t> bytes;
    std::shared_ptr<platform::UIImage> image;
    try {
        bytes = platform::Base64::Decode(text);
        // The preview fills the screen's view: the picture is read no larger.
        image = platform::UIImage::LoadFromData(bytes, platform::UIImage::PixelSideFor(View()->Frame().Size));
    } catch (const std::exception&) {
        return fail();
    }
    // Nothing that is not a picture reaches the cache.
    if (!image) return fail();
    if (App->CachePictures) {
        // A failed write costs only the cached copy: it is logged and the preview still follows.
        // The file name is the one ShowAttachment looks up, so a kept picture can be shown without
        // a second download.
        try {
            platform::Environment::Current()
                .Documents(CacheFolder)
                .WriteAtomic(file.filename().string(), bytes);
        } catch (const std::exception& error) {
            platform::Console::WriteLine(std::string("The picture was not kept: ") + error.what());
        }
    }
    ShowPreview(image);
}

// Builds the preview anew over the whole view and hides the navigation bar, which ClosePreview
// brings back. Being added last, the preview lies above the page.
void ZerakUIViewController::ShowPreview(const std::shared_ptr<platform::UIImage>& image) {
    // One preview at a time: a later download's replaces an earlier one's.
    if (PreviewView) PreviewView->RemoveFromSuperview();
    const auto frame = View()->Frame();
    const double w = frame.Width();
    const double h = frame.Height();
    PreviewView = std::make_shared<platform::UIView>(platform::CGRect(0, 0, w, h));
    PreviewView->SetBackgroundColor(platform::UIColor::White());
    PreviewImageView = std::make_shared<platform::UIImageView>(platform::CGRect(0, 0, w, h));
    PreviewImageView->SetContentMode(platform::UIViewContentMode::ScaleAspectFit);
    PreviewImageView->SetImage(image);
    // UIImageView ignores touches by default; without this the tap would not reach PreviewTap.
    PreviewImageView->SetUserInteractionEnabled(true);
    std::weak_ptr<ZerakUIViewController> screen = platform::SharedFrom<ZerakUIViewController>(this);
    PreviewTap = std::make_shared<platform::UITapGestureRecognizer>([screen] {
        if (auto self = screen.lock()) self->ClosePreview();
    });
    PreviewImageView->AddGestureRecognizer(PreviewTap);
    PreviewView->AddSubview(PreviewImageView);
    // In a view 320 wide the button spans x from 290 to 317. Added after the image view, it lies
    // above it and gets its own touches.
    PreviewCloseButton = std::make_shared<platform::UIButton>(platform::CGRect(w - 30, 30, 27, 27));
    PreviewCloseButton->SetBackgroundImage(platform::UIImage::FromFile(CloseButtonImage),
                                           platform::UIControlState::Normal);
    PreviewCloseButton->TouchUpInside.Subscribe([screen](const std::shared_ptr<platform::UIControl>&) {
        if (auto self = screen.lock()) self->ClosePreview();
    });
    PreviewView->AddSubview(PreviewCloseButton);
    View()->AddSubview(PreviewView);
    if (auto navigation = NavigationController()) navigation->SetNavigationBarHidden(true, true);
}

void ZerakUIViewController::ClosePreview() {
    // The preview is only hidden here and stays a subview until the next ShowPreview removes it.
    // OnTop skips hidden views, and the page is moved to the front as well, so the preview no
    // longer holds back bridge commands.
    if (PreviewView) PreviewView->SetHidden(true);
    View()->BringSubviewToFront(PageView());
    PageScrollView()->SetContentInset(platform::UIEdgeInsets(62, 0, 0, 0));
    if (auto navigation = NavigationController()) navigation->SetNavigationBarHidden(false, false);
}

}  // namespace hr
