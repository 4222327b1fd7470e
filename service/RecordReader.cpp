/*
 * Turns the service's JSON replies into typed records. Lists of services and shifts are streamed
 * through JsonRecordList, while the sign-in, version and plain-text replies are parsed into a tree
 * first. On both routes record members are found by names from the wire-name tables, and a
 * malformed reply becomes a ReplyFormatError. The public readers run inside Refusing, which passes
 * such an error to Refuse, where it is written to the console and thrown again with the reply's
 * name in front.
 */
#include "service/RecordReader.h"

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/core/Console.h"
#include "platform/core/JsonText.h"
#include "service/JsonRecordList.h"
#include "service/WireNames.h"

namespace hr {
namespace {

// Members by name in a tree: parsing is O(n log n). An insertion-ordered object would search
// linearly on every insert, quadratic in the member count of a hostile reply.
using Json = nlohmann::json;

// What a parse error says, without the reply's text: the library quotes the token it last
// read ("; last read: '...'", "number overflow parsing '...'"), which may be a user key. Only
// its own one-character token names ('}') stay.
std::string ParseFault(const Json::exception& e) {
    std::string_view what = e.what();
    // Cuts the library's tag: a message starting with [json.exception.parse_error.101] keeps only
    // what follows the bracket and the space.
    if (auto tag = what.find("] "); what.starts_with("[json.exception.") && tag != std::string_view::npos)
        what.remove_prefix(tag + 2);
    if (auto quoted = what.find("; last read: "); quoted != std::string_view::npos)
        what = what.substr(0, quoted);
    std::string fault;
    while (!what.empty()) {
        // Walks the text quote by quote. In "number overflow parsing '1e999'" the quoted part is
        // left out and the trailing space trimmed, which gives "number overflow parsing". For '}'
        // the quotes are two positions apart, so the three characters are kept.
        const auto open = what.find('\'');
        const auto close = open == std::string_view::npos ? open : what.find('\'', open + 1);
        if (close == std::string_view::npos) {
            // An opening quote without a partner drops the rest of the message; with no quote
            // left, open is npos and the rest is appended whole.
            fault.append(what.substr(0, open));
            break;
        }
        fault.append(what.substr(0, open));
        if (close - open == 2) fault.append(what.substr(open, 3));
        what.remove_prefix(close + 1);
    }
    while (fault.ends_with(' ')) fault.pop_back();
    return fault;
}

// A broken character (a lone surrogate escape, bytes that are not UTF-8) reads as U+FFFD and
// the rest of the reply stands: one cut name must not keep a person from signing in.
Json Parse(const std::string& text) {
    try {
        if (!platform::HasBrokenCharacters(text)) return Json::parse(text);
        return Json::parse(platform::WithBrokenCharactersReplaced(text));
    } catch (const Json::exception& e) {
        // Translating here leaves callers one error type to handle, with ParseFault's shortened
        // message.
        throw ReplyFormatError("the reply is not JSON: " + ParseFault(e));
    }
}

// Reads a reply; one that is refused says why on the console.
template <typename Read>
auto Refusing(const char* reply, Read read) {
    try {
        return read();
    } catch (const ReplyFormatError& error) {
        // Refuse throws in every case, so no return is needed after it. Errors of other types,
        // such as the logic_error from Names, pass through without a console line.
        RecordReader::Refuse(std::string(reply) + ": " + error.what());
    }
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The wire names of one record kind's members, resolved once per reply rather than once per
// member read (a shift list reads three members per shift).
class Names {
  public:
    // Keeps the pointers it is given, not copies of the names, so record and member names have to
    // be string literals or live as long as this object.
    Names(const char* record, std::initializer_list<const char*> members) : record_(record) {
        const auto& wire = WireNames::Current();
        for (const char* member : members) names_.emplace_back(member, wire.Member(record, member));
    }
    const char* Record() const { return record_; }
    const std::vector<std::pair<std::string_view, std::string>>& All() const { return names_; }
    const std::string& operator[](std::string_view member) const {
        for (const auto& [name, wireName] : names_)
            if (name == member) return wireName;
        // Reached when code asks for a member that was not listed in the constructor, which is a
        // mistake in the program and not in the reply.
        throw std::logic_error(std::string("no member ") + std::string(member) + " of " + record_);
    }

  private:
    const char* record_;
    std::vector<std::pair<std::string_view, std::string>> names_;
};

// The value of the member for a record member, or null when the object has none. An exact
// match wins; otherwise, of the members that match ignoring case, the last in name order.
const Json* Find(const Json& object, const Names& names, const char* member) {
    const std::string& name = names[member];
    auto exact = object.find(name);
    if (exact != object.end()) return &*exact;
    const Json* found = nullptr;
    // There is no break: the object iterates in name order, so the last assignment leaves the
    // latest name, the same choice ListSax makes.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (SameIgnoringCase(it.key(), name)) found = &it.value();
    return found;
}

void ReadText(const Json& object, const Names& names, const char* member,
              std::optional<std::string>& target) {
    const Json* value = Find(object, names, member);
    // A missing member leaves the target as it was, while an explicit null clears it.
    if (value == nullptr) return;
    if (value->is_null()) {
        target.reset();
    } else if (value->is_string()) {
        target = value->get<std::string>();
    } else if (value->is_number() || value->is_boolean()) {
        target = value->dump();
    } else {
        throw ReplyFormatError(std::string(names.Record()) + "." + member + " is not a text");
    }
}

void ReadBoolean(const Json& object, const Names& names, const char* member, bool& target) {
    const Json* value = Find(object, names, member);
    // Unlike in ReadText, null is treated as a missing member, since a bool has no absent state;
    // the value already in target stands.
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
        // Any non-zero integer is true, including 2 and -1. The number 1.0 isn't an integer to the
        // library and is refused below, as is the string "1".
        target = value->get<long long>() != 0;
        return;
    }
    throw ReplyFormatError(std::string(names.Record()) + "." + member + " is not a boolean");
}

// Returns the same reference after the check, so the result is valid only while the caller's
// parsed tree lives.
const Json& Object(const Json& value, const char* record) {
    if (!value.is_object()) throw ReplyFormatError(std::string("a ") + record + " is not a JSON object");
    return value;
}

const Json& Array(const Json& value, const char* what) {
    if (!value.is_array()) throw ReplyFormatError(std::string(what) + " is not a JSON array");
    return value;
}

// The order of this list is the order in which ReadServiceInfoList picks members by index:
// ServiceAddress is m[0] and WebBaseAddress m[4].
Names ServiceInfoNames() {
    return Names("ServiceInfo",
                 {"ServiceAddress", "LatestVersion", "ForceUpdate", "DownloadAddress", "WebBaseAddress"});
}

UserProfileRecord ToProfile(const Json& value) {
    const Names names("UserProfileRecord", {"Field1", "Field2", "Field3", "Field4", "Field5", "Field6"});
    const Json& o = Object(value, names.Record());
    UserProfileRecord profile;
    ReadText(o, names, "Field1", profile.Field1);
    ReadText(o, names, "Field2", profile.Field2);
    ReadText(o, names, "Field3", profile.Field3);
    ReadText(o, names, "Field4", profile.Field4);
    ReadText(o, names, "Field5", profile.Field5);
    ReadText(o, names, "Field6", profile.Field6);
    return profile;
}

Names FunctionNames() {
    return Names("FunctionEntry", {"FeatureCode", "Title"});
}

// names comes from the caller so that a list resolves the wire names once and not per entry.
FunctionEntry ToFunction(const Json& value, const Names& names) {
    const Json& o = Object(value, names.Record());
    FunctionEntry entry;
    ReadText(o, names, "FeatureCode", entry.FeatureCode);
    ReadText(o, names, "Title", entry.Title);
    return entry;
}

Names ShiftNames() {
    // Order matters here too: ReadShiftList takes Date, StartTime and EndTime as m[0], m[1] and
    // m[2].
    return Names("ShiftRecord", {"Date", "StartTime", "EndTime"});
}

// The list of a reply, read as it is parsed. A reply with a broken character is read from a
// mended copy; any other as it stands.
template <typename T, typename Make>
std::vector<T> ReadList(const std::string& json, const Names& names, const char* list, Make make) {
    JsonRecordList::Shape shape{list, names.Record(), {}, {}};
    for (const auto& [member, wireName] : names.All()) {
        // data() works as a C string here because the view covers a whole literal; a view of part
        // of one would have no terminator at its end.
        shape.members.push_back(member.data());
        shape.wireNames.push_back(wireName);
    }
    std::vector<T> records;
    // Records gathered before a fault are lost with the local vector when the error is thrown, so
    // a caller gets the whole list or none of it.
    const auto take = [&](JsonRecordList::Members& members) { records.push_back(make(members)); };
    try {
        // The mended copy is a temporary that lives until Read returns, long enough for the
        // string_view into it.
        if (platform::HasBrokenCharacters(json))
            JsonRecordList::Read(platform::WithBrokenCharactersReplaced(json), shape, take);
        else
            JsonRecordList::Read(json, shape, take);
    } catch (const Json::exception& e) {
        throw ReplyFormatError("the reply is not JSON: " + ParseFault(e));
    }
    return records;
}

// Declared ahead because the readers below use them; the unnamed namespace reopened later is the
// same one, so the definitions match.
UserRecord ToUserRecord(const std::string& json);
AppVersionRecord ToAppVersion(const std::string& json);

template <typename T, typename Convert>
std::vector<T> ToList(const Json& value, const char* what, const Names& names, Convert convert) {
    const Json& array = Array(value, what);
    std::vector<T> list;
    list.reserve(array.size());
    for (const auto& element : array) list.push_back(convert(element, names));
    return list;
}

}  // namespace

// Writes the console line first and then throws, so control does not come back to the caller.
void RecordReader::Refuse(const std::string& why) {
    platform::Console::WriteLine("A service reply was refused: " + why);
    throw ReplyFormatError(why);
}

std::vector<ServiceInfo> RecordReader::ReadServiceInfoList(const std::string& json) {
    return Refusing("the directory reply", [&] {
        return ReadList<ServiceInfo>(json, ServiceInfoNames(), "the directory reply",
                                     [](JsonRecordList::Members& m) {
                                         return ServiceInfo{std::move(m[0]), std::move(m[1]), std::move(m[2]),
                                                            std::move(m[3]), std::move(m[4])};
                                     });
    });
}

UserRecord RecordReader::ReadUserRecord(const std::string& json) {
    return Refusing("the sign-in reply", [&] { return ToUserRecord(json); });
}

std::vector<ShiftRecord> RecordReader::ReadShiftList(const std::string& json) {
    return Refusing("the shift list", [&] {
        return ReadList<ShiftRecord>(json, ShiftNames(), "the shift list", [](JsonRecordList::Members& m) {
            return ShiftRecord{std::move(m[0]), std::move(m[1]), std::move(m[2])};
        });
    });
}

AppVersionRecord RecordReader::ReadAppVersion(const std::string& json) {
    return Refusing("the version reply", [&] { return ToAppVersion(json); });
}

std::optional<std::string> RecordReader::ReadString(const std::string& json) {
    return Refusing("a text reply", [&]() -> std::optional<std::string> {
        Json parsed = Parse(json);
        // null gives an absent text, whereas an empty JSON string gives one that is present and
        // empty.
        if (parsed.is_null()) return std::nullopt;
        if (!parsed.is_string()) throw ReplyFormatError("the reply is not a JSON string");
        // parsed is local and not const, so its string can be moved out without a copy.
        return std::move(parsed.get_ref<std::string&>());
    });
}

namespace {

UserRecord ToUserRecord(const std::string& json) {
    // The tree must stay in a named local, because o, profile and functions below refer into it.
    const Json parsed = Parse(json);
    const Names names("UserRecord", {"Success", "Status", "BindingMode", "UserKey", "Spare1", "PersonId",
                                     "Spare2", "InfoPart1", "DisplayName", "Spare3", "InfoPart2", "InfoPart3",
                                     "Profile", "Functions"});
    const Json& o = Object(parsed, names.Record());
    UserRecord user;
    ReadBoolean(o, names, "Success", user.Success);
    ReadText(o, names, "Status", user.Status);
    ReadText(o, names, "BindingMode", user.BindingMode);
    ReadText(o, names, "UserKey", user.UserKey);
    ReadText(o, names, "Spare1", user.Spare1);
    ReadText(o, names, "PersonId", user.PersonId);
    ReadText(o, names, "Spare2", user.Spare2);
    ReadText(o, names, "InfoPart1", user.InfoPart1);
    ReadText(o, names, "DisplayName", user.DisplayName);
    ReadText(o, names, "Spare3", user.Spare3);
    ReadText(o, names, "InfoPart2", user.InfoPart2);
    ReadText(o, names, "InfoPart3", user.InfoPart3);
    // Find gives a null pointer for a missing member and a pointer to a null node for an explicit
    // null; both leave the profile as UserRecord sets it.
    if (const Json* profile = Find(o, names, "Profile"); profile != nullptr && !profile->is_null())
        user.Profile = ToProfile(*profile);
    // An empty array still assigns an empty list. Anything other than an array or null is refused
    // with "UserRecord.Functions is not a JSON array".
    if (const Json* functions = Find(o, names, "Functions"); functions != nullptr && !functions->is_null())
        user.Functions =
            ToList<FunctionEntry>(*functions, "UserRecord.Functions", FunctionNames(), ToFunction);
    return user;
}

AppVersionRecord ToAppVersion(const std::string& json) {
    const Json parsed = Parse(json);
    const Names names("AppVersionRecord",
                      {"Version", "MinimumVersion", "ForceUpdate", "DownloadAddress", "Description"});
    const Json& o = Object(parsed, names.Record());
    AppVersionRecord version;
    ReadText(o, names, "Version", version.Version);
    ReadText(o, names, "MinimumVersion", version.MinimumVersion);
    // ForceUpdate is read as text, so a JSON true arrives as the text "true" and is left for the
    // caller to interpret.
    ReadText(o, names, "ForceUpdate", version.ForceUpdate);
    ReadText(o, names, "DownloadAddress", version.DownloadAddress);
    ReadText(o, names, "Description", version.Description);
    return version;
}

}  // namespace

}  // namespace hr
