/*
 * Answers the SOAP operations from tables kept in memory, and saves and restores the part of them
 * that requests change. Answer routes a request by service and then by operation name, to a
 * handler or to a short lookup of its own. The tables share mutex_, which is not recursive, so
 * code holding it must not call another method that locks it. Handlers that change saved state
 * therefore release the lock before StateChanged runs the registered handler, which may then call
 * StateJson. RestoreState has to follow AddUser, because it drops password digests of users it
 * cannot find.
 */
#include "host/backoffice/BackOfficeData.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "host/backoffice/BackOfficeTexts.h"
#include "host/backoffice/PasswordDigest.h"
#include "host/backoffice/WireNames.h"

namespace host {

namespace {

// The value of a parameter the operation cannot do without; nil counts as empty.
std::string Require(const SoapRequest& request, std::string_view name) {
    // Only an absent parameter throws. An empty one is returned as it is, so callers that must not
    // match an empty key have to check for it, as UserByKey does.
    const auto* parameter = request.Find(name);
    if (parameter == nullptr) {
        throw SoapClientError("The parameter '" + std::string(name) + "' of " + request.operation +
                              " is missing.");
    }
    return parameter->value;
}

// Sends the text as a JSON string, quoted and escaped: an empty value becomes two quote
// characters, not an empty reply. With its default settings dump throws on text that is not valid
// UTF-8.
SoapReply JsonString(const std::string& value) {
    return SoapReply::Text(nlohmann::json(value).dump());
}

// The caller holds mutex_. The value is returned as a copy, so it stays usable after the lock is
// released.
template <typename Map>
std::string ValueOr(const Map& map, const std::string& key, std::string fallback = {}) {
    auto it = map.find(key);
    return it != map.end() ? it->second : fallback;
}

}  // namespace

BackOfficeData::BackOfficeData()
    : appVersionReply_(AppVersionReplyText), defaultPunchReply_(UnknownPunchCodeText) {}

// Replaces the whole list of the code. An empty list still counts as a known code: it is answered
// with the JSON of an empty list, while an unknown code gets an empty text.
void BackOfficeData::SetServiceInfo(const std::string& serviceCode, std::vector<ServiceInfo> entries) {
    std::lock_guard lock(mutex_);
    directory_[serviceCode] = std::move(entries);
}

void BackOfficeData::RemoveServiceInfo(const std::string& serviceCode) {
    std::lock_guard lock(mutex_);
    directory_.erase(serviceCode);
}

// The text is neither parsed nor checked here; GetAppVersion sends it exactly as given.
void BackOfficeData::SetAppVersionReply(std::string json) {
    std::lock_guard lock(mutex_);
    appVersionReply_ = std::move(json);
}

void BackOfficeData::AddUser(UserAccount user) {
    std::lock_guard lock(mutex_);
    // The map key needs a copy of its own, because the account moved in as the value keeps its
    // userName as well.
    auto name = user.userName;
    users_.insert_or_assign(std::move(name), std::move(user));
}

// Gives a copy, so the caller can read it without the lock and changes to it do not reach the
// stored account. The map's std::less<> lets find take the string_view without building a string.
std::optional<UserAccount> BackOfficeData::FindUser(std::string_view userName) const {
    std::lock_guard lock(mutex_);
    auto it = users_.find(userName);
    if (it == users_.end()) return std::nullopt;
    return it->second;
}

// Keyed by the account's user key, not by its user name, because GetShiftSchedule receives the
// user key.
void BackOfficeData::SetShifts(const std::string& userKey, std::vector<ShiftEntry> shifts) {
    std::lock_guard lock(mutex_);
    shifts_[userKey] = std::move(shifts);
}

// The order of the codes matters: a reply set for (A, B) is not used for a punch with (B, A).
void BackOfficeData::SetPunchReply(const std::string& code1, const std::string& code2, std::string reply) {
    std::lock_guard lock(mutex_);
    punchReplies_[{code1, code2}] = std::move(reply);
}

// Affects later punches only; those already recorded keep the reply they were given.
void BackOfficeData::SetDefaultPunchReply(std::string reply) {
    std::lock_guard lock(mutex_);
    defaultPunchReply_ = std::move(reply);
}

// Writes to the table UploadPicture also fills, so the later of the two wins for the same name.
// Unlike an upload, it does not run the state handler.
void BackOfficeData::SetPicture(const std::string& attachmentName, std::string base64) {
    std::lock_guard lock(mutex_);
    pictures_[attachmentName] = std::move(base64);
}

void BackOfficeData::SetHeadImage(const std::string& personId, std::string base64) {
    std::lock_guard lock(mutex_);
    headImages_[personId] = std::move(base64);
}

// An unknown person and a stored empty image both give an empty text.
std::string BackOfficeData::HeadImage(const std::string& personId) const {
    std::lock_guard lock(mutex_);
    return ValueOr(headImages_, personId);
}

void BackOfficeData::SetPictureUploadsAccepted(bool accepted) {
    std::lock_guard lock(mutex_);
    pictureUploadsAccepted_ = accepted;
}

void BackOfficeData::SetHeadImageUploadsAccepted(bool accepted) {
    std::lock_guard lock(mutex_);
    headImageUploadsAccepted_ = accepted;
}

SoapReply BackOfficeData::Answer(const SoapRequest& request) {
    if (request.service == SoapService::Directory) return AnswerDirectory(request);
    const auto& operation = request.operation;
    if (operation == "Login") return Login(request);
    if (operation == "ApplyDeviceBinding") return ApplyDeviceBinding(request);
    if (operation == "CanResetPassword") return CanResetPassword(request);
    if (operation == "ResetPassword") return ResetPassword(request);
    if (operation == "SubmitPunch") return SubmitPunch(request);
    // Touches no table and reads no parameter, so it needs no lock.
    if (operation == "Operation7") return SoapReply::Empty();
    if (operation == "UploadHeadImage") return UploadHeadImage(request);
    if (operation == "UploadPicture") return UploadPicture(request);

    // The handlers called above lock for themselves, so the lock may only be taken from here on. A
    // throw from Require or from the last line releases it again.
    std::lock_guard lock(mutex_);
    if (operation == "GetAppVersion") return SoapReply::Text(appVersionReply_);
    if (operation == "GetShiftSchedule") {
        // An unknown user key is answered like a user without shifts: with the JSON of an empty
        // list, not with an error.
        auto it = shifts_.find(Require(request, "userKey"));
        return SoapReply::Text(
            ShiftEntry::ToJson(it != shifts_.end() ? it->second : std::vector<ShiftEntry>{}));
    }
    if (operation == "GetPicture") return JsonString(ValueOr(pictures_, Require(request, "attachmentName")));
    if (operation == "GetHeadImage") return JsonString(ValueOr(headImages_, Require(request, "personId")));
    throw SoapClientError("The operation '" + operation + "' is not offered by this service.");
}

// An accepted picture is served by GetPicture under its picture id, the name the form pages
// show it by.
SoapReply BackOfficeData::UploadPicture(const SoapRequest& request) {
    // Both parameters are read before anything is stored, so a request lacking one of them throws
    // and leaves the tables as they were.
    auto pictureId = Require(request, "pictureId");
    auto pictureData = Require(request, "pictureData");
    bool accepted = false;
    {
        std::lock_guard lock(mutex_);
        accepted = pictureUploadsAccepted_;
        if (accepted) pictures_[pictureId] = std::move(pictureData);
    }
    // Has to stay outside the block above, since StateChanged takes the same mutex. A refused
    // upload changes nothing and so announces nothing.
    if (accepted) StateChanged();
    return SoapReply::Boolean(accepted);
}

// Works as UploadPicture does, with the person's id as the key. A refusal is an ordinary reply of
// false, not a client error.
SoapReply BackOfficeData::UploadHeadImage(const SoapRequest& request) {
    auto personId = Require(request, "personId");
    auto imageData = Require(request, "imageData");
    bool accepted = false;
    {
        std::lock_guard lock(mutex_);
        accepted = headImageUploadsAccepted_;
        if (accepted) headImages_[personId] = std::move(imageData);
    }
    if (accepted) StateChanged();
    return SoapReply::Boolean(accepted);
}

SoapReply BackOfficeData::AnswerDirectory(const SoapRequest& request) {
    if (request.operation == "GetServiceInfo") {
        auto code = Require(request, "serviceCode");
        std::lock_guard lock(mutex_);
        auto it = directory_.find(code);
        return SoapReply::Text(it != directory_.end() ? ServiceInfo::ToJson(it->second) : std::string());
    }
    if (request.operation == "DirectoryOperation1" || request.operation == "DirectoryOperation2") {
        return SoapReply::Text({});
    }
    throw SoapClientError("The operation '" + request.operation + "' is not offered by this service.");
}

// An unknown name and a wrong password get the same reply. The device id is required even for
// accounts whose outcome does not depend on it.
SoapReply BackOfficeData::Login(const SoapRequest& request) {
    auto userName = Require(request, "userName");
    auto password = Require(request, "password");
    auto deviceId = Require(request, "deviceId");
    std::lock_guard lock(mutex_);
    auto it = users_.find(userName);
    if (it == users_.end() || !it->second.PasswordMatches(password)) {
        return SoapReply::Text(UserAccount::RefusalReply(UnknownUserText));
    }
    const auto& user = it->second;
    auto outcome = user.outcome;
    bool binding = outcome == LoginOutcome::BindDevice || outcome == LoginOutcome::BindDeviceWithInput;
    // A device already bound turns a binding outcome into a plain sign-in. With user key U1 and
    // BindDevice, a login from D1 is told to bind; once ApplyDeviceBinding has stored (U1, D1),
    // the next login from D1 signs in, while one from D2 is still told to bind. Other outcomes
    // pass through unchanged.
    if (binding && boundDevices_.count({user.userKey, deviceId}) != 0) outcome = LoginOutcome::SignIn;
    return SoapReply::Text(user.LoginReply(outcome));
}

SoapReply BackOfficeData::ApplyDeviceBinding(const SoapRequest& request) {
    auto userKey = Require(request, "userKey");
    auto deviceId = Require(request, "deviceId");
    // A unique_lock, because it must be released before StateChanged. The pointer from UserByKey
    // leads into users_ and may only be used until then.
    std::unique_lock lock(mutex_);
    auto* user = UserByKey(userKey);
    if (user == nullptr || !user->bindingAccepted) return SoapReply::Boolean(false);
    // insert reports false for a pair already in the set, so repeating a binding still answers
    // true but does not run the state handler again.
    const bool added = boundDevices_.insert({userKey, deviceId}).second;
    lock.unlock();
    if (added) StateChanged();
    return SoapReply::Boolean(true);
}

// An unknown user gets the same false as one who may not reset the password.
SoapReply BackOfficeData::CanResetPassword(const SoapRequest& request) {
    auto userName = Require(request, "userName");
    std::lock_guard lock(mutex_);
    auto it = users_.find(userName);
    return SoapReply::Boolean(it != users_.end() && it->second.canResetPassword);
}

SoapReply BackOfficeData::ResetPassword(const SoapRequest& request) {
    auto newPassword = Require(request, "newPassword");
    auto userName = Require(request, "userName");
    // Hashing is slow by design: outside the lock.
    auto digest = PasswordDigest::Make(newPassword);
    // The account is looked up only now, after the hashing, so that the iterator is obtained and
    // used under one lock. A refused reset has then already paid for the hash.
    std::unique_lock lock(mutex_);
    auto it = users_.find(userName);
    if (it == users_.end() || !it->second.canResetPassword || !it->second.resetAccepted) {
        return SoapReply::Boolean(false);
    }
    it->second.password = std::move(newPassword);
    // The account gets a copy first, because the next line moves the digest into resetDigests_,
    // the table StateJson writes.
    it->second.passwordDigest = digest;
    resetDigests_[userName] = std::move(digest);
    lock.unlock();
    StateChanged();
    return SoapReply::Boolean(true);
}

// The branch code is not checked here; branchpages::Save does that before it calls.
void BackOfficeData::SetBranchLocation(const std::string& branch, std::string longitude,
                                       std::string latitude) {
    {
        std::lock_guard lock(mutex_);
        branchLocations_[branch] = {std::move(longitude), std::move(latitude)};
    }
    StateChanged();
}

std::map<std::string, std::pair<std::string, std::string>> BackOfficeData::BranchLocations() const {
    std::lock_guard lock(mutex_);
    return branchLocations_;
}

bool BackOfficeData::HasBoundDevice(std::string_view userName) const {
    std::lock_guard lock(mutex_);
    // Bindings are stored by user key, so the name is first resolved to its account; an unknown
    // name has no device.
    const auto user = users_.find(userName);
    if (user == users_.end()) return false;
    return std::any_of(boundDevices_.begin(), boundDevices_.end(),
                       [&](const auto& bound) { return bound.first == user->second.userKey; });
}

// True only for a reset made by request or restored from saved state; a password given through
// AddUser does not count.
bool BackOfficeData::PasswordWasReset(std::string_view userName) const {
    std::lock_guard lock(mutex_);
    return resetDigests_.count(std::string(userName)) != 0;
}

std::string BackOfficeData::StateJson() const {
    std::lock_guard lock(mutex_);
    // Both keys are created even when there is nothing to list, because RestoreState requires
    // them. The lock is held throughout, so the text shows all tables at one moment.
    nlohmann::json state = {{"boundDevices", nlohmann::json::array()},
                            {"passwordDigests", nlohmann::json::object()}};
    for (const auto& [userKey, deviceId] : boundDevices_)
        state["boundDevices"].push_back({{"userKey", userKey}, {"deviceId", deviceId}});
    for (const auto& [userName, digest] : resetDigests_) state["passwordDigests"][userName] = digest;
    state["headImages"] = headImages_;
    state["pictures"] = pictures_;
    state["punches"] = nlohmann::json::array();
    for (const auto& punch : punches_)
        state["punches"].push_back({{"userKey", punch.userKey},
                                    {"code1", punch.code1},
                                    {"code2", punch.code2},
                                    {"longitude", punch.longitude},
                                    {"latitude", punch.latitude},
                                    {"reply", punch.reply},
                                    {"accepted", punch.accepted}});
    state["branchLocations"] = nlohmann::json::object();
    for (const auto& [branch, location] : branchLocations_)
        state["branchLocations"][branch] = {{"longitude", location.first}, {"latitude", location.second}};
    return state.dump(2) + "\n";
}

// Parses everything into local containers first and touches the members only afterwards, so a text
// that fails halfway changes nothing.
void BackOfficeData::RestoreState(const std::string& json) {
    std::set<std::pair<std::string, std::string>> devices;
    std::map<std::string, std::string> digests;
    std::vector<PunchEntry> punches;
    std::map<std::string, std::string> headImages;
    std::map<std::string, std::string> pictures;
    std::map<std::string, std::pair<std::string, std::string>> branchLocations;
    try {
        const auto state = nlohmann::json::parse(json);
        // at throws when the key is missing, and the catch below turns that into the runtime_error
        // callers expect. The same happens to a value of the wrong type.
        for (const auto& device : state.at("boundDevices"))
            devices.insert(
                {device.at("userKey").get<std::string>(), device.at("deviceId").get<std::string>()});
        for (const auto& [userName, digest] : state.at("passwordDigests").items())
            digests[userName] = digest.get<std::string>();
        // Older state files have no head images, pictures, punches or branch locations.
        if (state.contains("headImages"))
            for (const auto& [personId, image] : state.at("headImages").items())
                headImages[personId] = image.get<std::string>();
        if (state.contains("pictures"))
            for (const auto& [name, picture] : state.at("pictures").items())
                pictures[name] = picture.get<std::string>();
        if (state.contains("punches"))
            for (const auto& saved : state.at("punches")) {
                PunchEntry punch;
                punch.userKey = saved.at("userKey").get<std::string>();
                punch.code1 = saved.at("code1").get<std::string>();
                punch.code2 = saved.at("code2").get<std::string>();
                punch.longitude = saved.at("longitude").get<std::string>();
                punch.latitude = saved.at("latitude").get<std::string>();
                punch.reply = saved.at("reply").get<std::string>();
                punch.accepted = saved.at("accepted").get<bool>();
                punches.push_back(std::move(punch));
            }
        if (state.contains("branchLocations"))
            for (const auto& [branch, location] : state.at("branchLocations").items())
                branchLocations[branch] = {location.at("longitude").get<std::string>(),
                                           location.at("latitude").get<std::string>()};
    } catch (const nlohmann::json::exception& error) {
        throw std::runtime_error(std::string("not a saved back-office state: ") + error.what());
    }
    // From here on the saved state is merged in: entries it does not mention stay, and for the
    // same key the saved value wins. StateChanged is not called, so restoring does not run the
    // handler.
    std::lock_guard lock(mutex_);
    boundDevices_.insert(devices.begin(), devices.end());
    // Saved punches go in front to keep the list oldest first: saved p1 and p2 with a present p3
    // give p1, p2, p3.
    punches_.insert(punches_.begin(), punches.begin(), punches.end());
    for (auto& [personId, image] : headImages) headImages_[personId] = std::move(image);
    for (auto& [name, picture] : pictures) pictures_[name] = std::move(picture);
    for (auto& [branch, location] : branchLocations) branchLocations_[branch] = std::move(location);
    for (auto& [userName, digest] : digests) {
        auto it = users_.find(userName);
        // A digest without an account is dropped, and is therefore absent from the next StateJson
        // too.
        if (it == users_.end()) continue;
        // The text is no longer known: only the digest checks a sign-in.
        it->second.password.clear();
        // Copied before the next line moves it away.
        it->second.passwordDigest = digest;
        resetDigests_[userName] = std::move(digest);
    }
}

void BackOfficeData::SetStateChangedHandler(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    stateChanged_ = std::move(handler);
}

// Copies the handler under the lock and runs it after release, so it may call back into this
// object. Requests on several threads can run it at the same time, and one just replaced may still
// finish a run.
void BackOfficeData::StateChanged() const {
    std::function<void()> handler;
    {
        std::lock_guard lock(mutex_);
        handler = stateChanged_;
    }
    if (handler) handler();
}

SoapReply BackOfficeData::SubmitPunch(const SoapRequest& request) {
    PunchEntry punch;
    // Only the two codes go through Require, as they alone choose the reply.
    punch.code1 = Require(request, "code1");
    punch.code2 = Require(request, "code2");
    punch.userKey = request.Value("userKey");
    punch.longitude = request.Value("longitude");
    punch.latitude = request.Value("latitude");
    {
        std::lock_guard lock(mutex_);
        auto it = punchReplies_.find({punch.code1, punch.code2});
        punch.reply = it != punchReplies_.end() ? it->second : defaultPunchReply_;
        // Acceptance is derived from the reply text: exactly the success text accepts, and any
        // other text is a refusal. Refused punches are recorded as well.
        punch.accepted = punch.reply == wire::PunchSuccessReply;
        punches_.push_back(punch);
    }
    StateChanged();
    return JsonString(punch.reply);
}

std::vector<PunchEntry> BackOfficeData::Punches() const {
    std::lock_guard lock(mutex_);
    return punches_;
}

// The caller must hold mutex_ for as long as it uses the pointer. The empty key is turned away
// first, because Require lets an empty parameter through and it would otherwise match an account
// without a user key.
UserAccount* BackOfficeData::UserByKey(const std::string& userKey) {
    if (userKey.empty()) return nullptr;
    for (auto& [name, user] : users_) {
        if (user.userKey == userKey) return &user;
    }
    return nullptr;
}

}  // namespace host
