#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/soap/ContractDescription.h"

namespace platform {
class Environment;
}

namespace hr {

// The names on the wire that must match the company's servers, one table per service, with
// built-in defaults that the bundle's deployment file (Deployment.json) may override:
//
//   "HrService":   Namespace, ActionPrefix, ServiceAddress, and per operation (by its contract
//                  name) "<Op>.Name", "<Op>.Action", "<Op>.Parameters" (comma-separated),
//                  "<Op>.Response", "<Op>.Result"
//   "Directory":   the same keys, and RequestTag
//   "Records":     JSON member names, "<Record>.<Member>" (e.g. "UserRecord.Success")
//   "ServerCodes": DeviceBindingStatus, BindingInputMode, PunchSuccessReply, ForceUpdateValue,
//                  VersionPrefix
//
// An operation's action defaults to ActionPrefix followed by its name. One instance per
// running environment, read when first used.
class WireNames {
  public:
    static constexpr const char* HrServiceTable = "HrService";
    static constexpr const char* DirectoryTable = "Directory";
    static constexpr const char* RecordsTable = "Records";
    static constexpr const char* ServerCodesTable = "ServerCodes";

    // Shift dates and times as the back office writes them (seconds may follow the minutes).
    static constexpr const char* ShiftDateFormat = "yyyy-MM-dd";
    static constexpr const char* ShiftTimeFormat = "HH:mm";

    // The built-in tables.
    WireNames();
    // The built-in tables, then the overrides of the environment's bundle.
    explicit WireNames(platform::Environment& environment);

    // Those of the running environment; the built-in tables when none runs.
    static WireNames& Current();

    std::string DefaultServiceAddress() const;
    std::string DirectoryServiceAddress() const;
    // The program may point the directory elsewhere (e.g. from its command line).
    void SetDirectoryServiceAddress(const std::string& address);

    // Operations in contract order, named as the server knows them.
    const std::shared_ptr<const platform::ContractDescription>& HrServiceContract() const {
        return hrService_;
    }
    const std::shared_ptr<const platform::ContractDescription>& DirectoryContract() const {
        return directory_;
    }

    // The JSON member name of a record member, e.g. Member("UserRecord", "Success").
    const std::string& Member(const std::string& record, const std::string& member) const;

    const std::string& DirectoryRequestTag() const { return requestTag_; }
    const std::string& DeviceBindingStatus() const { return Code("DeviceBindingStatus"); }
    const std::string& BindingInputMode() const { return Code("BindingInputMode"); }
    const std::string& PunchSuccessReply() const { return Code("PunchSuccessReply"); }
    const std::string& ForceUpdateValue() const { return Code("ForceUpdateValue"); }
    const std::string& VersionPrefix() const { return Code("VersionPrefix"); }

  private:
    using Lookup =
        std::function<std::optional<std::string>(const std::string& table, const std::string& key)>;
    void Build(const Lookup& lookup);
    const std::string& Code(const std::string& name) const;

    std::shared_ptr<const platform::ContractDescription> hrService_;
    std::shared_ptr<const platform::ContractDescription> directory_;
    std::map<std::string, std::string> members_;
    std::map<std::string, std::string> codes_;
    std::string requestTag_;
    std::string defaultServiceAddress_;

    mutable std::mutex mutex_;
    std::string directoryServiceAddress_;
};

}  // namespace hr
