#pragma once

#include <optional>
#include <string>
#include <vector>

#include "service/AppVersionRecord.h"
#include "service/ReplyFormatError.h"
#include "service/ServiceInfo.h"
#include "service/ShiftRecord.h"
#include "service/UserRecord.h"

namespace hr {

// Reads the JSON text results of both services into records. Each record member takes the
// value of the JSON member of its wire name (WireNames, "Records"), matched exactly or else
// ignoring case (of several such, the last by name); undeclared members are ignored, missing
// ones keep the record's default and null gives an absent value. Texts also take numbers and
// booleans as their JSON text. A broken character (a lone surrogate escape, bytes that are not
// UTF-8) reads as U+FFFD. Anything else of the wrong shape throws ReplyFormatError, and the
// console says why.
// Reading takes time in proportion to the reply's size (up to a logarithmic factor). Lists are
// read as they are parsed (JsonRecordList): they cost their records and little more.
class RecordReader {
  public:
    static std::vector<ServiceInfo> ReadServiceInfoList(const std::string& json);
    static UserRecord ReadUserRecord(const std::string& json);
    static std::vector<ShiftRecord> ReadShiftList(const std::string& json);
    static AppVersionRecord ReadAppVersion(const std::string& json);
    // A reply that is one JSON string (SubmitPunch, GetPicture, GetHeadImage); null is absent.
    static std::optional<std::string> ReadString(const std::string& json);
    // A reply that cannot be used: the console says why, then ReplyFormatError. Every refusal
    // of a reply, the readers' own and their callers', goes through here.
    [[noreturn]] static void Refuse(const std::string& why);
};

}  // namespace hr
