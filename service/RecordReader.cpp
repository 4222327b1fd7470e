#include "service/RecordReader.h"

#include <nlohmann/json.hpp>

#include "service/WireNames.h"

namespace hr {
namespace {

// Members by name in a tree: parsing is O(n log n). An insertion-ordered object would search
// linearly on every insert, quadratic in the member count of a hostile reply.
using Json = nlohmann::json;

Json Parse(const std::string& text) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        throw ReplyFormatError(std::string("the reply is not JSON: ") + e.what());
    }
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The value of the member for a record member, or null when the object has none. An exact
// match wins; otherwise, of the members that match ignoring case, the last in name order.
const Json* Find(const Json& object, const std::string& record, const std::string& member) {
    const std::string& name = WireNames::Current().Member(record, member);
    auto exact = object.find(name);
    if (exact != object.end()) return &*exact;
    const Json* found = nullptr;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (SameIgnoringCase(it.key(), name)) found = &it.value();
    return found;
}

void ReadText(const Json& object, const char* record, const char* member,
              std::optional<std::string>& target) {
    const Json* value = Find(object, record, member);
    if (value == nullptr) return;
    if (value->is_null()) {
        target.reset();
    } else if (value->is_string()) {
        target = value->get<std::string>();
    } else if (value->is_number() || value->is_boolean()) {
        target = value->dump();
    } else {
        throw ReplyFormatError(std::string(record) + "." + member + " is not a text");
    }
}

void ReadBoolean(const Json& object, const char* record, const char* member, bool& target) {
    const Json* value = Find(object, record, member);
    if (value == nullptr || value->is_null()) return;
    if (value->is_boolean()) {
        target = value->get<bool>();
        return;
    }
    if (value->is_string()) {
        const auto text = value->get<std::string>();
        if (SameIgnoringCase(text, "true")) {
            target = true;
            return;
        }
        if (SameIgnoringCase(text, "false")) {
            target = false;
            return;
        }
    }
    if (value->is_number_integer()) {
        target = value->get<long long>() != 0;
        return;
    }
    throw ReplyFormatError(std::string(record) + "." + member + " is not a boolean");
}

const Json& Object(const Json& value, const char* record) {
    if (!value.is_object()) throw ReplyFormatError(std::string("a ") + record + " is not a JSON object");
    return value;
}

const Json& Array(const Json& value, const char* what) {
    if (!value.is_array()) throw ReplyFormatError(std::string(what) + " is not a JSON array");
    return value;
}

ServiceInfo ToServiceInfo(const Json& value) {
    const Json& o = Object(value, "ServiceInfo");
    ServiceInfo info;
    ReadText(o, "ServiceInfo", "ServiceAddress", info.ServiceAddress);
    ReadText(o, "ServiceInfo", "LatestVersion", info.LatestVersion);
    ReadText(o, "ServiceInfo", "ForceUpdate", info.ForceUpdate);
    ReadText(o, "ServiceInfo", "DownloadAddress", info.DownloadAddress);
    ReadText(o, "ServiceInfo", "WebBaseAddress", info.WebBaseAddress);
    return info;
}

UserProfileRecord ToProfile(const Json& value) {
    const Json& o = Object(value, "UserProfileRecord");
    UserProfileRecord profile;
    ReadText(o, "UserProfileRecord", "Field1", profile.Field1);
    ReadText(o, "UserProfileRecord", "Field2", profile.Field2);
    ReadText(o, "UserProfileRecord", "Field3", profile.Field3);
    ReadText(o, "UserProfileRecord", "Field4", profile.Field4);
    ReadText(o, "UserProfileRecord", "Field5", profile.Field5);
    ReadText(o, "UserProfileRecord", "Field6", profile.Field6);
    return profile;
}

FunctionEntry ToFunction(const Json& value) {
    const Json& o = Object(value, "FunctionEntry");
    FunctionEntry entry;
    ReadText(o, "FunctionEntry", "FeatureCode", entry.FeatureCode);
    ReadText(o, "FunctionEntry", "Title", entry.Title);
    return entry;
}

ShiftRecord ToShift(const Json& value) {
    const Json& o = Object(value, "ShiftRecord");
    ShiftRecord shift;
    ReadText(o, "ShiftRecord", "Date", shift.Date);
    ReadText(o, "ShiftRecord", "StartTime", shift.StartTime);
    ReadText(o, "ShiftRecord", "EndTime", shift.EndTime);
    return shift;
}

template <typename T, typename Convert>
std::vector<T> ToList(const Json& value, const char* what, Convert convert) {
    std::vector<T> list;
    for (const auto& element : Array(value, what)) list.push_back(convert(element));
    return list;
}

}  // namespace

std::vector<ServiceInfo> RecordReader::ReadServiceInfoList(const std::string& json) {
    return ToList<ServiceInfo>(Parse(json), "the directory reply", ToServiceInfo);
}

UserRecord RecordReader::ReadUserRecord(const std::string& json) {
    const Json parsed = Parse(json);
    const Json& o = Object(parsed, "UserRecord");
    UserRecord user;
    ReadBoolean(o, "UserRecord", "Success", user.Success);
    ReadText(o, "UserRecord", "Status", user.Status);
    ReadText(o, "UserRecord", "BindingMode", user.BindingMode);
    ReadText(o, "UserRecord", "UserKey", user.UserKey);
    ReadText(o, "UserRecord", "Spare1", user.Spare1);
    ReadText(o, "UserRecord", "PersonId", user.PersonId);
    ReadText(o, "UserRecord", "Spare2", user.Spare2);
    ReadText(o, "UserRecord", "InfoPart1", user.InfoPart1);
    ReadText(o, "UserRecord", "DisplayName", user.DisplayName);
    ReadText(o, "UserRecord", "Spare3", user.Spare3);
    ReadText(o, "UserRecord", "InfoPart2", user.InfoPart2);
    ReadText(o, "UserRecord", "InfoPart3", user.InfoPart3);
    if (const Json* profile = Find(o, "UserRecord", "Profile"); profile != nullptr && !profile->is_null())
        user.Profile = ToProfile(*profile);
    if (const Json* functions = Find(o, "UserRecord", "Functions");
        functions != nullptr && !functions->is_null())
        user.Functions = ToList<FunctionEntry>(*functions, "UserRecord.Functions", ToFunction);
    return user;
}

std::vector<ShiftRecord> RecordReader::ReadShiftList(const std::string& json) {
    return ToList<ShiftRecord>(Parse(json), "the shift list", ToShift);
}

AppVersionRecord RecordReader::ReadAppVersion(const std::string& json) {
    const Json parsed = Parse(json);
    const Json& o = Object(parsed, "AppVersionRecord");
    AppVersionRecord version;
    ReadText(o, "AppVersionRecord", "Version", version.Version);
    ReadText(o, "AppVersionRecord", "MinimumVersion", version.MinimumVersion);
    ReadText(o, "AppVersionRecord", "ForceUpdate", version.ForceUpdate);
    ReadText(o, "AppVersionRecord", "DownloadAddress", version.DownloadAddress);
    ReadText(o, "AppVersionRecord", "Description", version.Description);
    return version;
}

std::optional<std::string> RecordReader::ReadString(const std::string& json) {
    const Json parsed = Parse(json);
    if (parsed.is_null()) return std::nullopt;
    if (!parsed.is_string()) throw ReplyFormatError("the reply is not a JSON string");
    return parsed.get<std::string>();
}

}  // namespace hr
