#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/backoffice/PunchEntry.h"
#include "host/backoffice/ServiceInfo.h"
#include "host/backoffice/ShiftEntry.h"
#include "host/backoffice/SoapReply.h"
#include "host/backoffice/SoapRequest.h"
#include "host/backoffice/UserAccount.h"

namespace host {

// What the back office knows, set by each test (or the demo), and the replies the
// operations give from it. Safe from any thread: requests arrive on the server's threads.
class BackOfficeData {
  public:
    BackOfficeData();

    // Directory: the entries returned for a service code; an unknown code gets an empty reply.
    void SetServiceInfo(const std::string& serviceCode, std::vector<ServiceInfo> entries);
    void RemoveServiceInfo(const std::string& serviceCode);
    void SetAppVersionReply(std::string json);

    // Adds the account, replacing one of the same user name.
    void AddUser(UserAccount user);
    std::optional<UserAccount> FindUser(std::string_view userName) const;
    void SetShifts(const std::string& userKey, std::vector<ShiftEntry> shifts);

    // SubmitPunch answers `reply` (wire::PunchSuccessReply accepts) for these two codes,
    // and the default reply (UnknownPunchCodeText at first) for any others.
    void SetPunchReply(const std::string& code1, const std::string& code2, std::string reply);
    void SetDefaultPunchReply(std::string reply);
    // Every punch received, accepted or refused, oldest first.
    std::vector<PunchEntry> Punches() const;

    // Pictures are base-64 texts.
    void SetPicture(const std::string& attachmentName, std::string base64);
    void SetHeadImage(const std::string& personId, std::string base64);
    std::string HeadImage(const std::string& personId) const;
    // An accepted upload keeps the picture under its picture id.
    void SetPictureUploadsAccepted(bool accepted);
    // An accepted head image replaces the person's stored one.
    void SetHeadImageUploadsAccepted(bool accepted);

    // A branch's location (BD-09 longitude and latitude texts) as recorded from the branch
    // maintenance page, by branch code; it replaces an earlier one and is saved state.
    void SetBranchLocation(const std::string& branch, std::string longitude, std::string latitude);
    std::map<std::string, std::pair<std::string, std::string>> BranchLocations() const;

    // What requests changed that a real back office keeps in its database: the devices
    // bound and the passwords reset (as digests, never the text), as a JSON text.
    std::string StateJson() const;
    // Applies a state StateJson wrote (after the users were added); throws
    // std::runtime_error, changing nothing, when the text is not one.
    void RestoreState(const std::string& json);
    // What that state holds for one user: a device bound to the account, a password reset.
    bool HasBoundDevice(std::string_view userName) const;
    bool PasswordWasReset(std::string_view userName) const;
    // Runs on the request's thread, outside the lock, after a request changed that state.
    void SetStateChangedHandler(std::function<void()> handler);

    // The built-in reply to a request of one of the services' operations. Throws
    // SoapClientError when a parameter the operation needs is missing.
    SoapReply Answer(const SoapRequest& request);

  private:
    SoapReply Login(const SoapRequest& request);
    SoapReply ApplyDeviceBinding(const SoapRequest& request);
    SoapReply CanResetPassword(const SoapRequest& request);
    SoapReply ResetPassword(const SoapRequest& request);
    SoapReply UploadPicture(const SoapRequest& request);
    SoapReply UploadHeadImage(const SoapRequest& request);
    SoapReply SubmitPunch(const SoapRequest& request);
    SoapReply AnswerDirectory(const SoapRequest& request);
    UserAccount* UserByKey(const std::string& userKey);

    mutable std::mutex mutex_;
    std::map<std::string, std::vector<ServiceInfo>> directory_;
    std::string appVersionReply_;
    std::map<std::string, UserAccount, std::less<>> users_;
    std::set<std::pair<std::string, std::string>> boundDevices_;  // (user key, device id)
    std::map<std::string, std::vector<ShiftEntry>> shifts_;
    std::map<std::pair<std::string, std::string>, std::string> punchReplies_;
    std::string defaultPunchReply_;
    std::vector<PunchEntry> punches_;
    std::map<std::string, std::string> pictures_;
    std::map<std::string, std::string> headImages_;
    bool pictureUploadsAccepted_ = true;
    bool headImageUploadsAccepted_ = true;
    std::map<std::string, std::pair<std::string, std::string>> branchLocations_;  // code -> (lon, lat)
    std::map<std::string, std::string> resetDigests_;  // user name -> digest of the new password
    std::function<void()> stateChanged_;
    void StateChanged() const;
};

}  // namespace host
