#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/LocalDateTime.h"
#include "service/ShiftRecord.h"

namespace hr {

// Turns the signed-in user's shifts into local notifications a few minutes before a shift
// starts or ends, as the reminder settings ask. Made, used once (CancelReminders, then
// ScheduleReminders) and dropped. Main thread only.
class ShiftReminderScheduler {
  public:
    // Codes of the reminder kinds in the AlarmKinds setting, joined by KindSeparator.
    static constexpr const char* StartKindCode = "0";
    static constexpr const char* EndKindCode = "1";
    static constexpr char KindSeparator = '|';
    // AlarmLeadTime: this row index means 5 minutes; any other text means 10.
    static constexpr const char* ShortLeadTimeCode = "0";
    static constexpr int ShortLeadMinutes = 5;
    static constexpr int LongLeadMinutes = 10;
    // The server's fixed formats of a shift's date and times (seconds may follow the minutes).
    static constexpr const char* ShiftDateFormat = "yyyy-MM-dd";
    static constexpr const char* ShiftTimeFormat = "HH:mm[:ss]";

    // Starts from the session's shift list (AppDelegate.Shifts).
    ShiftReminderScheduler();

    const std::optional<std::vector<ShiftRecord>>& Shifts() const { return shifts_; }
    void SetShifts(std::optional<std::vector<ShiftRecord>> shifts) { shifts_ = std::move(shifts); }

    // Cancels the scheduled notifications that carry the reminder tag; others stay.
    void CancelReminders();
    // Schedules a reminder per shift moment still ahead, for each chosen kind in the order
    // of the setting, when reminders are on.
    void ScheduleReminders();

    // A shift's date and a time, joined with PartSeparator, read in the server's format as a
    // wall-clock time; nullopt when they do not read as one.
    static std::optional<platform::LocalDateTime> ParseShiftMoment(const std::string& date,
                                                                   const std::string& time);

  private:
    void ScheduleWalk(bool startTimes, int leadMinutes);

    std::optional<std::vector<ShiftRecord>> shifts_;
};

}  // namespace hr
