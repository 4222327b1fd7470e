#include "app/RegisterHomeClasses.h"

#include "app/HomeTabController.h"
#include "app/HomeViewController.h"
#include "device/AttendanceViewController.h"

namespace hr {

void RegisterHomeClasses() {
    HomeTabController::Register();
    HomeViewController::Register();
    // The screens the home menu opens.
    AttendanceViewController::Register();
}

}  // namespace hr
