#pragma once

#include <memory>
#include <string>

#include "platform/ui/UIViewController.h"
#include "views/ToastView.h"

namespace platform {
class UIButton;
class UITextField;
}  // namespace platform

namespace hr {

class AppDelegate;
class LoadingOverlay;

// Where the user enters the company's service code: the directory turns it into the service
// address, which is stored with the code, and into the session's directory values.
class ServiceSetUpController : public platform::UIViewController {
  public:
    ServiceSetUpController();
    ~ServiceSetUpController() override;
    std::string ExportedClassName() const override { return "ServiceSetUpController"; }

    // Exports the class and registers its interface file.
    static void Register();

    void ViewWillDisappear(bool animated) override;
    void ViewWillAppear(bool animated) override;
    void ViewDidLoad() override;
    void DidReceiveMemoryWarning() override;

    void InitView();
    void LoadServiceCode();
    void SubmitButtonClicked();
    void OnServiceFieldReturn();
    // Disposes and clears both outlets.
    void ReleaseOutlets();

    // The session store, taken when the view loads. Not owned: the delegate owns the window
    // and, through it, this screen.
    AppDelegate* App = nullptr;
    std::shared_ptr<ToastView> LastToast;
    std::shared_ptr<LoadingOverlay> Overlay;
    std::shared_ptr<platform::UIButton> btnSubmit;
    std::shared_ptr<platform::UITextField> txtService;

  private:
    void ShowToast(const std::string& text, ToastGravity gravity);
    void HideOverlay();
};

}  // namespace hr
