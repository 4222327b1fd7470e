#pragma once

#include <string>

#include "platform/ui/UIViewController.h"

namespace hr {

// The first screen of the client: sign-in, with the service configuration check at load.
class LoginViewController : public platform::UIViewController {
  public:
    LoginViewController();
    std::string ExportedClassName() const override { return "LoginViewController"; }
};

}  // namespace hr
