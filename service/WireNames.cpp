/*
 * Builds the names, addresses and server codes used to talk to the two services. Each value has a
 * default here, which an entry of the deployment settings under the same table and key replaces.
 * Both constructors go through Build and differ only in the lookup they give it: one finds
 * nothing, the other asks the main bundle. After Build the one value with a setter here is the
 * directory address, so it alone is guarded by the mutex.
 */
#include "service/WireNames.h"

#include <functional>
#include <sstream>
#include <stdexcept>

#include "platform/core/Console.h"
#include "platform/core/Environment.h"
#include "platform/store/Bundle.h"

namespace hr {
namespace {

using platform::SoapResultKind;

// The built-in form of one operation. The name is also its key in the deployment table, even when
// the deployment renames the operation on the wire.
struct OperationDefault {
    const char* name;
    // In the order in which the client passes its arguments; the count is fixed, the names can be
    // replaced.
    std::vector<std::string> parameters;
    SoapResultKind result;
};

// The back-office contract, in contract order.
const std::vector<OperationDefault>& HrServiceOperations() {
    static const std::vector<OperationDefault> operations = {
        {"GetAppVersion", {}, SoapResultKind::Text},
        {"Login",
         {"userName", "password", "deviceId", "deviceIdAgain", "deviceModel", "systemVersion", "appVersion"},
         SoapResultKind::Text},
        {"ApplyDeviceBinding",
         {"userKey", "deviceId", "deviceIdAgain", "deviceModel", "systemVersion", "bindingText"},
         SoapResultKind::Boolean},
        {"CanResetPassword", {"deviceId", "deviceIdAgain", "userName"}, SoapResultKind::Boolean},
        {"ResetPassword", {"deviceId", "deviceIdAgain", "newPassword", "userName"}, SoapResultKind::Boolean},
        {"GetShiftSchedule", {"userKey"}, SoapResultKind::Text},
        {"Operation7", {"arg1", "arg2", "arg3"}, SoapResultKind::None},
        {"SubmitPunch", {"userKey", "code1", "code2", "longitude", "latitude"}, SoapResultKind::Text},
        {"GetPicture", {"attachmentName"}, SoapResultKind::Text},
        {"UploadPicture",
         {"userKey", "attachmentName", "pictureId", "fileName", "pictureData"},
         SoapResultKind::Boolean},
        {"UploadHeadImage", {"personId", "imageData"}, SoapResultKind::Boolean},
        {"GetHeadImage", {"personId"}, SoapResultKind::Text},
    };
    return operations;
}

// The order is that of ServiceDirectoryClient's Operation enum, which indexes the contract by
// position.
const std::vector<OperationDefault>& DirectoryOperations() {
    static const std::vector<OperationDefault> operations = {
        {"DirectoryOperation1", {"arg1", "arg2"}, SoapResultKind::Text},
        {"DirectoryOperation2", {"arg1", "arg2"}, SoapResultKind::Text},
        {"GetServiceInfo", {"serviceCode", "requestTag"}, SoapResultKind::Text},
    };
    return operations;
}

// The members each record may ask for. Each name is both the lookup key and the default wire name,
// and Member throws for a pair that is not listed here.
const std::map<std::string, std::vector<std::string>>& RecordMembers() {
    static const std::map<std::string, std::vector<std::string>> records = {
        {"ServiceInfo",
         {"ServiceAddress", "LatestVersion", "ForceUpdate", "DownloadAddress", "WebBaseAddress"}},
        {"UserRecord",
         {"Success", "Status", "BindingMode", "UserKey", "Spare1", "PersonId", "Spare2", "InfoPart1",
          "DisplayName", "Spare3", "InfoPart2", "InfoPart3", "Profile", "Functions"}},
        {"UserProfileRecord", {"Field1", "Field2", "Field3", "Field4", "Field5", "Field6"}},
        {"FunctionEntry", {"FeatureCode", "Title"}},
        {"ShiftRecord", {"Date", "StartTime", "EndTime"}},
        {"AppVersionRecord", {"Version", "MinimumVersion", "ForceUpdate", "DownloadAddress", "Description"}},
        {"FormInfo", {"Field1",  "Field2",  "Field3",  "Field4",  "Field5",  "Field6",  "Field7",  "Field8",
                      "Field9",  "Field10", "Field11", "Field12", "Field13", "Field14", "Field15", "Field16",
                      "Field17", "Field18", "Field19", "Field20", "Field21", "Field22", "Field23"}},
        {"BranchInfo", {"Field1", "Field2", "Field3", "Field4", "Field5", "Field6", "Field7", "Field8"}},
    };
    return records;
}

// Values compared with or sent to the server, by the name that Code takes.
const std::map<std::string, std::string>& ServerCodeDefaults() {
    static const std::map<std::string, std::string> codes = {
        {"DeviceBindingStatus", "UNBOUND"}, {"BindingInputMode", "1"}, {"PunchSuccessReply", "SUCCESS"},
        {"ForceUpdateValue", "1"},          {"VersionPrefix", "iOS/"},
    };
    return codes;
}

constexpr const char* TempUri = "http://tempuri.org/";

// Splits at commas, trims blanks and tabs and drops items with nothing left. The text " a, ,b"
// splits into " a", " " and "b" and gives the two names "a" and "b"; an empty text gives none.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        auto first = item.find_first_not_of(" \t");
        auto last = item.find_last_not_of(" \t");
        // For " a" first and last are both 1, so the length is 1 - 1 + 1 = 1. An item of blanks
        // alone has no first position and is skipped.
        if (first != std::string::npos) items.push_back(item.substr(first, last - first + 1));
    }
    return items;
}

// A value that is present wins even when it is an empty text; the fallback serves only when the
// lookup has no entry.
template <typename Lookup>
std::string Value(const Lookup& lookup, const char* table, const std::string& key,
                  const std::string& fallback) {
    auto value = lookup(table, key);
    return value ? *value : fallback;
}

// Turns the defaults and the deployment's entries into one contract, keeping the order of the
// defaults because clients find operations by index.
template <typename Lookup>
std::shared_ptr<const platform::ContractDescription> MakeContract(
    const Lookup& lookup, const char* table, const std::vector<OperationDefault>& defaults,
    const std::string& defaultPrefix, const std::string& address) {
    const std::string ns = Value(lookup, table, "Namespace", TempUri);
    // An empty defaultPrefix means that actions start with the namespace, including a replaced
    // one. A prefix given by the caller does not follow a replaced namespace; the deployment then
    // has to set ActionPrefix too.
    const std::string prefix =
        Value(lookup, table, "ActionPrefix", defaultPrefix.empty() ? ns : defaultPrefix);
    std::vector<platform::OperationDescription> operations;
    for (const auto& op : defaults) {
        const std::string key = op.name;
        platform::OperationDescription description;
        // Must come first, as the action, response and result names are derived from it. With
        // Login.Name set to SignIn, the defaults become the prefix followed by SignIn, then
        // SignInResponse and SignInResult; each can still be set by its own key.
        description.Name = Value(lookup, table, key + ".Name", op.name);
        description.Action = Value(lookup, table, key + ".Action", prefix + description.Name);
        description.ParameterNames = op.parameters;
        if (auto parameters = lookup(table, key + ".Parameters")) {
            auto names = SplitList(*parameters);
            // The client passes a fixed number of arguments, so a list of another length is
            // refused as a whole. CanResetPassword has three parameters: two names in the
            // deployment leave the built-in three in place and write a line to the console.
            if (names.size() == op.parameters.size()) {
                description.ParameterNames = std::move(names);
            } else {
                platform::Console::WriteLine(std::string("deployment: ") + table + " " + key +
                                             ".Parameters needs " + std::to_string(op.parameters.size()) +
                                             " names; the built-in names apply");
            }
        }
        description.ResponseElement = Value(lookup, table, key + ".Response", description.Name + "Response");
        description.ResultElement = Value(lookup, table, key + ".Result", description.Name + "Result");
        // The result kind cannot be set by the deployment, since the clients' return types depend
        // on it.
        description.ResultKind = op.result;
        operations.push_back(std::move(description));
    }
    return std::make_shared<const platform::ContractDescription>(ns, std::move(operations), address);
}

}  // namespace

// The lookup finds nothing, so each value keeps its default.
WireNames::WireNames() {
    Build([](const std::string&, const std::string&) { return std::optional<std::string>(); });
}

// The parameter only selects this constructor; the values come from the main bundle. Build uses
// the lookup during the call, so capturing the bundle by reference is enough.
WireNames::WireNames(platform::Environment&) {
    const auto& bundle = platform::Bundle::MainBundle();
    Build([&bundle](const std::string& table, const std::string& key) {
        return bundle.DeploymentValue(table, key);
    });
}

// The addresses are set before the contracts, which take them as arguments.
void WireNames::Build(const Lookup& lookup) {
    defaultServiceAddress_ =
        Value(lookup, HrServiceTable, "ServiceAddress", "http://127.0.0.1:8731/HrService.svc");
    directoryServiceAddress_ =
        Value(lookup, DirectoryTable, "ServiceAddress", "http://127.0.0.1:8731/Directory.asmx");
    hrService_ = MakeContract(lookup, HrServiceTable, HrServiceOperations(),
                              std::string(TempUri) + "IHrService/", defaultServiceAddress_);
    directory_ = MakeContract(lookup, DirectoryTable, DirectoryOperations(), "", directoryServiceAddress_);
    requestTag_ = Value(lookup, DirectoryTable, "RequestTag", "IOS");
    for (const auto& [record, members] : RecordMembers())
        for (const auto& member : members) {
            // Record and member are joined by a dot, as in "ShiftRecord.Date"; Member puts the
            // same key together when it looks a name up.
            const std::string key = record + "." + member;
            members_[key] = Value(lookup, RecordsTable, key, member);
        }
    for (const auto& [name, value] : ServerCodeDefaults())
        codes_[name] = Value(lookup, ServerCodesTable, name, value);
}

// With a current environment this is the environment's own instance; otherwise one shared instance
// with the defaults, made on first use. They are separate objects, so a directory address set on
// one does not show in the other.
WireNames& WireNames::Current() {
    if (platform::Environment::HasCurrent()) return platform::Environment::Current().Service<WireNames>();
    static WireNames builtIn;
    return builtIn;
}

// Needs no lock: the value is not changed after Build.
std::string WireNames::DefaultServiceAddress() const {
    return defaultServiceAddress_;
}

// Returns a copy made under the lock; a reference could be read while another thread sets the
// address.
std::string WireNames::DirectoryServiceAddress() const {
    std::lock_guard lock(mutex_);
    return directoryServiceAddress_;
}

// Changes what DirectoryServiceAddress returns from now on. The directory contract keeps the
// address it was built with.
void WireNames::SetDirectoryServiceAddress(const std::string& address) {
    std::lock_guard lock(mutex_);
    directoryServiceAddress_ = address;
}

// Takes the built-in names and returns the wire name. The reference stays valid as long as this
// object, because the map is not changed after Build.
const std::string& WireNames::Member(const std::string& record, const std::string& member) const {
    auto it = members_.find(record + "." + member);
    if (it == members_.end()) throw std::invalid_argument("no record member " + record + "." + member);
    return it->second;
}

// An unknown name throws std::out_of_range; the known ones are the keys of ServerCodeDefaults.
const std::string& WireNames::Code(const std::string& name) const {
    return codes_.at(name);
}

}  // namespace hr
