#include "app/RegisterHomeClasses.h"

#include "app/HomeTabController.h"
#include "app/HomeViewController.h"

namespace hr {

void RegisterHomeClasses() {
    HomeTabController::Register();
    HomeViewController::Register();
}

}  // namespace hr
