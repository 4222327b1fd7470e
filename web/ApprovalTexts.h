#pragma once

// Texts of the approval list and the trip screens. Addresses, scripts and commands must match
// the company's pages; in an address format the first "{}" is the web base address and the
// others are values that are percent-encoded before they are put in. A page path format
// takes the user key (percent-encoded) and is put after the web base address.
namespace hr {

// The approval list.
inline constexpr const char* ApprovalListPageFormat = "{}approvals/ApprovalList.html?userKey={}";
inline constexpr const char* ApprovalRefreshScript = "refreshList();";
inline constexpr const char* OpenPhoneChangeCommand = "openphonechange";
inline constexpr const char* OpenFormCommand = "openform";
inline constexpr const char* OpenTripApprovalCommand = "opentrip";

// The 14 values of a phone-number change; 3 and 4 also fill fields 3 and 4 of a form record.
inline constexpr const char* PhoneChangeValue1Script = "getPhoneValue(1);";
inline constexpr const char* PhoneChangeValue2Script = "getPhoneValue(2);";
inline constexpr const char* PhoneChangeValue3Script = "getPhoneValue(3);";
inline constexpr const char* PhoneChangeValue4Script = "getPhoneValue(4);";
inline constexpr const char* PhoneChangeValue5Script = "getPhoneValue(5);";
inline constexpr const char* PhoneChangeValue6Script = "getPhoneValue(6);";
inline constexpr const char* PhoneChangeValue7Script = "getPhoneValue(7);";
inline constexpr const char* PhoneChangeValue8Script = "getPhoneValue(8);";
inline constexpr const char* PhoneChangeValue9Script = "getPhoneValue(9);";
inline constexpr const char* PhoneChangeValue10Script = "getPhoneValue(10);";
inline constexpr const char* PhoneChangeValue11Script = "getPhoneValue(11);";
inline constexpr const char* PhoneChangeValue12Script = "getPhoneValue(12);";
inline constexpr const char* PhoneChangeValue13Script = "getPhoneValue(13);";
inline constexpr const char* PhoneChangeValue14Script = "getPhoneValue(14);";
inline constexpr const char* PhoneChangeTitle = "Phone number change";
inline constexpr const char* PhoneChangePathFormat = "forms/ApprovePhoneChange.html?userKey={}";

// Form record fields only the approval list fills.
inline constexpr const char* ApprovalField2Script = "getField(2);";
inline constexpr const char* ApprovalField5Script = "getField(5);";
inline constexpr const char* ApprovalField8Script = "getField(8);";
inline constexpr const char* ApprovalField10Script = "getField(10);";
inline constexpr const char* ApprovalField19Script = "getField(19);";
inline constexpr const char* ApprovalField22Script = "getField(22);";

// The form page of each form kind.
inline constexpr const char* ApprovalFormTitleA = "Leave approval";
inline constexpr const char* ApprovalFormTitleB = "Overtime approval";
inline constexpr const char* ApprovalFormTitleC = "Exception approval";
inline constexpr const char* ApprovalFormTitleD = "Shift change approval";
inline constexpr const char* ApprovalFormPathA = "forms/EditForm.html?kind=A&userKey={}";
inline constexpr const char* ApprovalFormPathB = "forms/EditForm.html?kind=B&userKey={}";
inline constexpr const char* ApprovalFormPathC = "forms/EditForm.html?kind=C&userKey={}";
inline constexpr const char* ApprovalFormPathD = "forms/EditForm.html?kind=D&userKey={}";

inline constexpr const char* TripApprovalTitle = "Trip approval";
inline constexpr const char* TripApprovalPathFormat = "forms/ApproveTrip.html?userKey={}";

// The trip screens.
inline constexpr const char* TripHistoryPageFormat = "{}trips/TripHistory.html?userKey={}";
inline constexpr const char* TripHistoryRefreshScript = "refreshTrips();";
inline constexpr const char* CancelTripCommand = "canceltrip";
// Web base address, user key, the profile's sixth value.
inline constexpr const char* TripApplyPageFormat = "{}trips/TripApply.html?userKey={}&profile={}";
inline constexpr const char* TripApplyTitle = "Apply for a trip";
inline constexpr const char* TripCancelPageFormat = "{}trips/TripCancel.html?userKey={}";
inline constexpr const char* TripCancelTitle = "Cancel a trip";
// The add button's name for a person's tap (it shows only its image).
inline constexpr const char* AddTripButtonName = "AddTrip";

}  // namespace hr
