/*
 * Replaces the device's shift reminders with ones computed from the shift list and the alarm
 * settings. ScheduleReminders reads the settings and runs one ScheduleWalk per recognised kind
 * code; each walk turns the shift moments still ahead into notifications. The tag a walk writes
 * into the user info is what CancelReminders looks for later, so the two must agree. Scheduling
 * does not remove earlier reminders, so cancelling has to come first or they would double.
 */
#include "device/ShiftReminderScheduler.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>

#include "app/AppDelegate.h"
#include "app/SettingsKeys.h"
#include "app/SharedTexts.h"
#include "device/DeviceTexts.h"
#include "platform/core/Environment.h"
#include "platform/core/Locale.h"
#include "platform/core/TimeZone.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UILocalNotification.h"

namespace hr {
namespace {

// A boolean setting reads as true only for the true text (any letter case, as booleans parse).
bool IsTrueText(const std::string& text) {
    const std::string expected = TrueText;
    // With both end iterators given, the lengths must match too, so a mere beginning of the true
    // text is not enough. The casts are needed because tolower is undefined for negative char
    // values.
    return std::equal(text.begin(), text.end(), expected.begin(), expected.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// Cuts at each separator and keeps empty pieces: "0|1" gives "0" and "1", and "0|" gives "0" and
// an empty code, which ScheduleReminders passes over.
std::vector<std::string> SplitKinds(const std::string& kinds) {
    std::vector<std::string> codes;
    std::string::size_type begin = 0;
    for (;;) {
        const auto end = kinds.find(ShiftReminderScheduler::KindSeparator, begin);
        codes.push_back(kinds.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos) return codes;
        begin = end + 1;
    }
}

}  // namespace

ShiftReminderScheduler::ShiftReminderScheduler() : shifts_(AppDelegate::Shared()->Shifts) {}

void ShiftReminderScheduler::CancelReminders() {
    auto application = platform::UIApplication::SharedApplication();
    for (const auto& notification : application->ScheduledLocalNotifications()) {
        const auto& info = notification->UserInfo();
        // User info that is not an object cannot hold the tag entry, so such a notification stays
        // scheduled.
        if (!info.is_object()) continue;
        const auto entry = info.find(ShiftReminderTag);
        if (entry != info.end() && entry->is_string() && entry->get<std::string>() == ShiftReminderTag)
            application->CancelLocalNotification(notification);
    }
}

void ShiftReminderScheduler::ScheduleReminders() {
    if (!IsTrueText(SettingText(AlarmEnabledKey, FalseText))) return;
    const std::string leadTime = SettingText(AlarmLeadTimeKey, ShortLeadTimeCode);
    const std::string kinds = SettingText(AlarmKindsKey, "");
    if (kinds.empty()) return;
    const int leadMinutes = leadTime == ShortLeadTimeCode ? ShortLeadMinutes : LongLeadMinutes;
    for (const auto& code : SplitKinds(kinds)) {
        if (code == StartKindCode)
            ScheduleWalk(true, leadMinutes);
        else if (code == EndKindCode)
            ScheduleWalk(false, leadMinutes);
    }
}

std::optional<platform::LocalDateTime> ShiftReminderScheduler::ParseShiftMoment(const std::string& date,
                                                                                const std::string& time) {
    // The server's format, whatever the device's conventions are.
    std::string format = ShiftDateFormat;
    // The same separator goes into the format and into the text, so the two line up whatever it
    // is.
    format.append(PartSeparator).append(ShiftTimeFormat);
    return platform::Locale::ParseDateTimeExact(date + PartSeparator + time, format);
}

void ShiftReminderScheduler::ScheduleWalk(bool startTimes, int leadMinutes) {
    if (!shifts_) return;
    const auto zone = platform::TimeZone::Local();
    // Shift times carry no zone, so the present moment is brought to local wall-clock time to be
    // comparable with them.
    const auto now = zone.ToLocal(platform::Environment::Current().GetClock().Now());
    auto application = platform::UIApplication::SharedApplication();
    for (const auto& shift : *shifts_) {
        const auto& time = startTimes ? shift.StartTime : shift.EndTime;
        if (!time || time->empty()) continue;
        const auto moment = ParseShiftMoment(shift.Date.value_or(""), *time);
        // The test is on the shift moment, not on the fire date: with 3 minutes left and a lead of
        // 5, a notification is still scheduled, its fire date 2 minutes back.
        if (!moment || *moment <= now) continue;
        // A moment the clock cannot hold is as unreadable as a malformed one.
        const auto instant = zone.TryToInstant(*moment);
        if (!instant) continue;
        auto notification = std::make_shared<platform::UILocalNotification>();
        // The lead is taken off the instant rather than the wall-clock time, so a daylight-saving
        // change in between does not stretch or shorten it.
        notification->SetFireDate(*instant - std::chrono::minutes(leadMinutes));
        notification->SetAlertBody(startTimes ? ShiftStartAlertBody : ShiftEndAlertBody);
        platform::Dictionary info = platform::Dictionary::object();
        info[ShiftReminderTag] = ShiftReminderTag;
        notification->SetUserInfo(std::move(info));
        notification->SetSoundName(platform::UILocalNotification::DefaultSoundName);
        application->ScheduleLocalNotification(notification);
    }
}

}  // namespace hr
