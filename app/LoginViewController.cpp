#include "app/LoginViewController.h"

namespace hr {

LoginViewController::LoginViewController() = default;

}  // namespace hr
