/*
 * Shows a picture, asks for a file name and uploads the picture as PNG. The interface file's
 * outlets arrive through the setters exported in the constructor, and ViewDidLoad wires them up.
 * SaveButtonClicked puts what one attempt needs into a shared UploadContext and starts an
 * asynchronous request; its completion is brought back to the main loop and ends in
 * OnUploadSucceeded or OnUploadFailed. Success leaves the picture's id and file name in the
 * AppDelegate, where other screens can find them, and pops this one.
 */
#include "web/PictureViewcontroller.h"

#include <any>
#include <atomic>
#include <exception>

#include "app/AppDelegate.h"
#include "app/SharedTexts.h"
#include "app/TextTrim.h"
#include "platform/core/Base64.h"
#include "platform/core/Console.h"
#include "platform/core/Environment.h"
#include "platform/core/File.h"
#include "platform/core/Guid.h"
#include "platform/graphics/PngCodec.h"
#include "platform/graphics/UprightImage.h"
#include "platform/ui/InterfaceFiles.h"
#include "platform/ui/SharedFrom.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "service/HrServiceClient.h"
#include "service/ServiceConnector.h"
#include "views/LoadingOverlay.h"
#include "views/MessageBanner.h"
#include "web/WebTexts.h"

namespace hr {
namespace {

using platform::CGRect;

// The picture screen's interface file: the picture, the file-name field and the save button.
void BuildPictureInterface(platform::InterfaceFile& file) {
    const auto view = file.View();
    view->SetBackgroundColor(platform::UIColor::White());
    auto image =
        file.Outlet("myImageView", std::make_shared<platform::UIImageView>(CGRect(20, 74, 280, 300)));
    auto field =
        file.Outlet("textFileName", std::make_shared<platform::UITextField>(CGRect(20, 390, 280, 40)));
    auto button = file.Outlet("buttonSave", std::make_shared<platform::UIButton>(CGRect(20, 446, 280, 44)));
    // Outlet hands back the general view type here, so the field has to be cast before its border
    // can be set.
    std::dynamic_pointer_cast<platform::UITextField>(field)->SetBorderStyle(
        platform::UITextBorderStyle::RoundedRect);
    button->SetBackgroundColor(platform::UIColor::FromRGB(0, 122, 255));
    view->AddSubview(image);
    view->AddSubview(field);
    view->AddSubview(button);
}

}  // namespace

// Each outlet of the interface file is stored through a setter selector made from its name:
// "buttonSave" arrives by "setButtonSave:". Renaming an outlet therefore means changing both
// places, or the pointer stays null and ViewDidLoad fails on it.
PictureViewcontroller::PictureViewcontroller() : UIViewController(PictureNibName) {
    ExportSelector("setButtonSave:", [this](const SelectorArgs& a) {
        buttonSave = platform::ActionSender<platform::UIButton>(a);
    });
    ExportSelector("setMyImageView:", [this](const SelectorArgs& a) {
        myImageView = platform::ActionSender<platform::UIImageView>(a);
    });
    ExportSelector("setTextFileName:", [this](const SelectorArgs& a) {
        textFileName = platform::ActionSender<platform::UITextField>(a);
    });
}

void PictureViewcontroller::Register() {
    platform::ClassRegistry::Register("PictureViewcontroller",
                                      [] { return std::make_shared<PictureViewcontroller>(); });
    platform::InterfaceFiles::Register(PictureNibName, BuildPictureInterface);
}

void PictureViewcontroller::ViewDidLoad() {
    UIViewController::ViewDidLoad();
    Client = ServiceConnector().Client();
    App = AppDelegate::Shared();
    // Cleared at the start, so that leaving without a successful upload does not pass on the
    // result of an earlier picture.
    App->PendingPictureId.clear();
    App->PendingPictureFile.clear();
    myImageView->SetContentMode(platform::UIViewContentMode::ScaleAspectFit);
    myImageView->SetImage(PictureImage);
    textFileName->SetPlaceholder(FileNameRequiredText);
    // The controls belong to the screen and hold these handlers, so a strong pointer would keep
    // the screen alive for good.
    std::weak_ptr<PictureViewcontroller> screen = platform::SharedFrom<PictureViewcontroller>(this);
    textFileName->EditingDidEndOnExit.Subscribe([screen](const std::shared_ptr<platform::UIControl>& sender) {
        auto self = screen.lock();
        auto field = std::dynamic_pointer_cast<platform::UITextField>(sender);
        if (self && field) self->OnReturnKey(*field);
    });
    buttonSave->SetTitle(SaveButtonTitle, platform::UIControlState::Normal);
    buttonSave->TouchUpInside.Subscribe([screen](const std::shared_ptr<platform::UIControl>&) {
        if (auto self = screen.lock()) self->SaveButtonClicked();
    });
}

void PictureViewcontroller::ViewWillAppear(bool animated) {
    UIViewController::ViewWillAppear(animated);
    if (auto navigation = NavigationController()) navigation->SetNavigationBarHidden(false, false);
    NavigationItem()->SetTitle(PictureTitle);
    SetHidesBottomBarWhenPushed(true);
}

void PictureViewcontroller::ViewWillDisappear(bool animated) {
    UIViewController::ViewWillDisappear(animated);
    if (auto navigation = NavigationController()) navigation->SetNavigationBarHidden(false, false);
}

void PictureViewcontroller::DidReceiveMemoryWarning() {
    UIViewController::DidReceiveMemoryWarning();
}

// Giving up first responder is what closes the keyboard; the result tells whether the field let
// go.
bool PictureViewcontroller::OnReturnKey(platform::UITextField& field) {
    return field.ResignFirstResponder();
}

void PictureViewcontroller::SaveButtonClicked() {
    // A name of nothing but white space counts as empty, as otherwise the file would be named by
    // its extension alone.
    const std::string name = TrimWhiteSpace(textFileName->Text());
    if (name.empty()) {
        auto alert =
            std::make_shared<platform::UIAlertView>("", FileNameRequiredText, nullptr, CancelButtonText);
        alert->Show();
        return;
    }
    // Shared because the completion handler outlives this call: it needs the overlay, the id and
    // the PNG long after the method has returned.
    auto context = std::make_shared<UploadContext>();
    try {
        context->Screen = platform::SharedFrom<PictureViewcontroller>(this);
        context->Overlay =
            std::make_shared<LoadingOverlay>(platform::UIScreen::MainScreen()->Bounds(), LoadingText);
        View()->AddSubview(context->Overlay);
        context->PictureId = platform::Guid::NewGuid().ToString();
        // Thrown to reach the catch below, which hides the overlay already on screen and shows the
        // error banner.
        if (!PictureImage) throw std::runtime_error("there is no picture");
        // Turned upright first, as the profile photo is: a PNG has no orientation of its own,
        // and a camera picture taken sideways would go and be cached sideways. The turned copy
        // goes as soon as the PNG exists.
        auto png = platform::PngCodec::Encode(
            *platform::UprightImage(PictureImage->Bitmap(),
                                    platform::UIImage::ToImageOrientation(PictureImage->Orientation())),
            MaxPictureBytes);
        // No PNG means the size limit was exceeded. This is an expected outcome with a message of
        // its own, so it returns here instead of throwing, and nothing has been subscribed yet.
        if (!png) {
            platform::Console::WriteLine("The picture is not uploaded: as PNG it is over " +
                                         std::to_string(MaxPictureBytes) +
                                         " bytes, more than the client could read back.");
            context->Overlay->Hide();
            MessageBanner::Show(ErrorTitle, PictureTooLargeText, MessageBanner::ErrorKind);
            return;
        }
        context->Png = std::move(*png);
        // Each copy goes as soon as the next exists: the text is handed to the request, which
        // lets it go once its document holds it. The PNG stays for the picture cache.
        std::string data = platform::Base64::Encode(context->Png);
        // Taken here and not in the handler, which may run on another thread.
        auto* loop = &platform::Environment::Current().MainLoop();
        // Each upload handles its own completion only, once (the request's user state tells
        // them apart), so a success after a failed attempt pops the screen once.
        auto token = std::make_shared<std::atomic<platform::Event<>::Token>>(0);
        std::weak_ptr<HrServiceClient> weakClient = Client;
        // The context's address identifies this attempt. The handler holds the context, so the
        // address cannot be reused by a later attempt while the handler is still subscribed.
        const void* tag = context.get();
        *token = Client->UploadPictureCompleted.Subscribe(
            [context, loop, token, weakClient, tag](HrServiceClient&,
                                                    const UploadPictureCompletedEventArgs& e) {
                // The pointer form of any_cast gives null for another type instead of throwing. It
                // matches the exact type, so the tag must be passed as const void*, as it is
                // below.
                const auto* state = std::any_cast<const void*>(&e.UserState());
                if (state == nullptr || *state != tag) return;
                if (auto client = weakClient.lock())
                    client->UploadPictureCompleted.Unsubscribe(token->load());
                bool ok = false;
                try {
                    // The error is looked at first, so Result is not touched after a failed
                    // request. A Result of false, or an exception while reading it, is also a
                    // failure.
                    ok = !e.Error() && e.Result();
                } catch (const std::exception&) {
                    ok = false;
                }
                // Screen and banner work belongs on the main loop. Capturing by reference is sound
                // because InvokeSync returns after the block has run, so ok and context are still
                // there.
                loop->InvokeSync([&] {
                    auto screen = context->Screen.lock();
                    // The context does not keep the screen alive: if the user has left and it is
                    // gone, the outcome is dropped without a banner or a cache entry.
                    if (!screen) return;
                    if (ok) {
                        screen->OnUploadSucceeded(*context);
                    } else {
                        screen->OnUploadFailed(*context);
                    }
                });
            });
        // The subscription comes before this call, so that even a very quick completion finds its
        // handler. The tag travels as user state and comes back in the event.
        Client->UploadPictureAsync(App->UserKey, AttachmentName, context->PictureId,
                                   TrimWhiteSpace(textFileName->Text()) + PictureFileExtension,
                                   std::move(data), tag);
    } catch (const std::exception& error) {
        platform::Console::WriteLine(std::string("The upload could not start: ") + error.what());
        // The overlay is still null when the exception came before it was created.
        if (context->Overlay) context->Overlay->Hide();
        MessageBanner::Show(ErrorTitle, UploadErrorText, MessageBanner::ErrorKind);
    }
}

void PictureViewcontroller::OnUploadFailed(UploadContext& context) {
    context.Overlay->Hide();
    MessageBanner::Show(ErrorTitle, UploadErrorText, MessageBanner::ErrorKind);
}

void PictureViewcontroller::OnUploadSucceeded(UploadContext& context) {
    App->PendingPictureId = context.PictureId;
    App->PendingPictureFile = TrimWhiteSpace(textFileName->Text()) + PictureFileExtension;
    if (App->CachePictures) {
        // The upload has already succeeded, so a failed write to the cache is just logged and the
        // user still sees success. The file is named by the picture id, not by the name the user
        // typed, so two pictures with the same name do not overwrite each other.
        try {
            platform::Environment::Current()
                .Documents(CacheFolder)
                .WriteAtomic(context.PictureId + PictureFileExtension, context.Png);
        } catch (const std::exception& error) {
            platform::Console::WriteLine(std::string("The picture was not kept: ") + error.what());
        }
    }
    context.Overlay->Hide();
    MessageBanner::Show(SuccessTitle, UploadSuccessText, MessageBanner::SuccessKind);
    // Popped last, after the overlay and banner are dealt with; after a failure the screen stays
    // open for another try.
    if (auto navigation = NavigationController()) navigation->PopViewController(true);
}

// Drops the screen's own references to the controls; methods that use them must not run afterwards
// until the outlets are set again.
void PictureViewcontroller::ReleaseOutlets() {
    textFileName.reset();
    buttonSave.reset();
    myImageView.reset();
}

}  // namespace hr
