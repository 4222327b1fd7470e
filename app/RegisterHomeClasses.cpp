#include "app/RegisterHomeClasses.h"

#include "app/ChangeLanguageController.h"
#include "app/HomeTabController.h"
#include "app/HomeViewController.h"
#include "device/AttendanceViewController.h"
#include "app/InternationalControl.h"
#include "app/ScheduleAlarmController.h"
#include "app/ScheduleAlarmScheduleController.h"
#include "app/ScheduleAlarmTimeController.h"
#include "app/SettingViewController.h"

namespace hr {

void RegisterHomeClasses() {
    HomeTabController::Register();
    HomeViewController::Register();
    // The screens the home menu opens.
    AttendanceViewController::Register();
    // The settings tab and the screens it opens.
    SettingViewController::Register();
    ChangeLanguageController::Register();
    InternationalControl::Register();
    ScheduleAlarmController::Register();
    ScheduleAlarmTimeController::Register();
    ScheduleAlarmScheduleController::Register();
}

}  // namespace hr
