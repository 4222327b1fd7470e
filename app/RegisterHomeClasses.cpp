/*
 * Runs the static Register of each screen behind the home tabs, one after another.
 * RegisterAppClasses calls it inside its once-only block, after the sign-in screens and before the
 * shared views. The calls pass nothing to each other, so a screen joins the set by its header
 * above and one line below.
 */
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
#include "web/ApplyFormViewController.h"
#include "web/ApprovalPhoneChangeViewController.h"
#include "web/ApprovalTrip.h"
#include "web/BulletinDetail.h"
#include "web/BulletinList.h"
#include "web/EditFormViewController.h"
#include "web/ExceptionViewController.h"
#include "web/LeaveInfoDetailViewController.h"
#include "web/MaintainBranchInfoViewController.h"
#include "web/MemoViewController.h"
#include "web/PictureViewcontroller.h"
#include "web/QueryBranchInfoViewController.h"
#include "web/QueryToApprovalViewController.h"
#include "web/QueryFormHistoryViewController.h"
#include "web/SalaryDetail.h"
#include "web/SalaryList.h"
#include "web/ScheduleViewController.h"
#include "web/TripApply.h"
#include "web/TripCancel.h"
#include "web/TripHistory.h"
#include "web/ZerakUIViewController.h"

namespace hr {

// Unlike RegisterAppClasses this holds no once flag, so a second call runs the full list again.
void RegisterHomeClasses() {
    HomeTabController::Register();
    HomeViewController::Register();
    // The screens the home menu opens.
    AttendanceViewController::Register();
    ScheduleViewController::Register();
    QueryFormHistoryViewController::Register();
    ExceptionViewController::Register();
    // The settings tab and the screens it opens.
    SettingViewController::Register();
    ChangeLanguageController::Register();
    InternationalControl::Register();
    // These three enter a factory under the name their ExportedClassName returns.
    // ScheduleAlarmController builds the other two directly with make_shared, so opening them from
    // a tapped row does not go through the registry.
    ScheduleAlarmController::Register();
    ScheduleAlarmTimeController::Register();
    ScheduleAlarmScheduleController::Register();
    // The form screens and the picture screen they open.
    ZerakUIViewController::Register();
    ApplyFormViewController::Register();
    EditFormViewController::Register();
    ApprovalPhoneChangeViewController::Register();
    ApprovalTrip::Register();
    PictureViewcontroller::Register();
    // The other web pages.
    LeaveInfoDetailViewController::Register();
    MemoViewController::Register();
    SalaryList::Register();
    SalaryDetail::Register();
    BulletinList::Register();
    BulletinDetail::Register();
    QueryBranchInfoViewController::Register();
    MaintainBranchInfoViewController::Register();
    QueryToApprovalViewController::Register();
    TripHistory::Register();
    TripApply::Register();
    TripCancel::Register();
}

}  // namespace hr
