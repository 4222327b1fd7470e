/*
 * Turns the service interface's calls into exchanges on the SOAP channel underneath. A Begin
 * method wraps its texts as SOAP values in positional order and passes them with an operation code
 * to Begin, which looks up the operation's name and starts the exchange through the base class.
 * The handle that comes back belongs to the End method of the same operation, since that method
 * names the operation again when it collects the reply. End fetches the raw value; EndText and
 * EndBoolean convert it to the type the interface promises. The class keeps no state of its own
 * between the two halves.
 */
#include "service/HrServiceClientChannel.h"

namespace hr {
namespace {
// Takes the text by const reference, so nothing can be moved out of the caller's string; the two
// uploads therefore pass their large text another way.
platform::SoapValue V(const Text& text) {
    return platform::MakeSoapValue(text);
}
}  // namespace

HrServiceClientChannel::HrServiceClientChannel(platform::ClientBaseCore& client) : ChannelBase(client) {}

// Starts the exchange for any operation. The enumerator's numeric value is the index given to
// OperationName, so Login, the second enumerator, asks for name 1; the contract's operations have
// to stand in the same order as HrOperation. The argument array is moved on and must not be read
// afterwards.
IHrService::Handle HrServiceClientChannel::Begin(HrOperation operation, platform::ObjectArray args,
                                                 const Callback& callback, const std::any& asyncState) {
    return BeginInvoke(OperationName(static_cast<std::size_t>(operation)), std::move(args), callback,
                       asyncState);
}

platform::SoapValue HrServiceClientChannel::End(HrOperation operation, const Handle& result) {
    // EndInvoke has a place for out-parameters; the array is not looked at after the call.
    platform::ObjectArray outs;  // no out-parameters
    return EndInvoke(OperationName(static_cast<std::size_t>(operation)), outs, result);
}

// Collects the reply and converts it to a text. The result is optional, so callers have to tell an
// absent text from an empty one.
Text HrServiceClientChannel::EndText(HrOperation operation, const Handle& result) {
    return platform::SoapValueAsText(End(operation, result));
}

// Collects the reply and converts it to a plain bool, which leaves the caller no third state for
// an absent value.
bool HrServiceClientChannel::EndBoolean(HrOperation operation, const Handle& result) {
    return platform::SoapValueAsBoolean(End(operation, result));
}

IHrService::Handle HrServiceClientChannel::BeginGetAppVersion(const Callback& callback,
                                                              const std::any& asyncState) {
    return Begin(HrOperation::GetAppVersion, {}, callback, asyncState);
}

Text HrServiceClientChannel::EndGetAppVersion(const Handle& result) {
    return EndText(HrOperation::GetAppVersion, result);
}

IHrService::Handle HrServiceClientChannel::BeginLogin(const Text& userName, const Text& password,
                                                      const Text& deviceId, const Text& deviceIdAgain,
                                                      const Text& deviceModel, const Text& systemVersion,
                                                      const Text& appVersion, const Callback& callback,
                                                      const std::any& asyncState) {
    // Seven arguments go out in the order of the parameter list. They share one type, so the
    // compiler won't notice two that are swapped. deviceId and deviceIdAgain are separate
    // arguments, at positions 3 and 4.
    return Begin(HrOperation::Login,
                 {V(userName), V(password), V(deviceId), V(deviceIdAgain), V(deviceModel), V(systemVersion),
                  V(appVersion)},
                 callback, asyncState);
}

Text HrServiceClientChannel::EndLogin(const Handle& result) {
    return EndText(HrOperation::Login, result);
}

IHrService::Handle HrServiceClientChannel::BeginApplyDeviceBinding(
    const Text& userKey, const Text& deviceId, const Text& deviceIdAgain, const Text& deviceModel,
    const Text& systemVersion, const Text& bindingText, const Callback& callback,
    const std::any& asyncState) {
    return Begin(
        HrOperation::ApplyDeviceBinding,
        {V(userKey), V(deviceId), V(deviceIdAgain), V(deviceModel), V(systemVersion), V(bindingText)},
        callback, asyncState);
}

bool HrServiceClientChannel::EndApplyDeviceBinding(const Handle& result) {
    return EndBoolean(HrOperation::ApplyDeviceBinding, result);
}

IHrService::Handle HrServiceClientChannel::BeginCanResetPassword(const Text& deviceId,
                                                                 const Text& deviceIdAgain,
                                                                 const Text& userName,
                                                                 const Callback& callback,
                                                                 const std::any& asyncState) {
    // The user name comes last here, while the login call puts it first; an argument list copied
    // from one operation to another would put texts in the wrong places.
    return Begin(HrOperation::CanResetPassword, {V(deviceId), V(deviceIdAgain), V(userName)}, callback,
                 asyncState);
}

bool HrServiceClientChannel::EndCanResetPassword(const Handle& result) {
    return EndBoolean(HrOperation::CanResetPassword, result);
}

IHrService::Handle HrServiceClientChannel::BeginResetPassword(const Text& deviceId, const Text& deviceIdAgain,
                                                              const Text& newPassword, const Text& userName,
                                                              const Callback& callback,
                                                              const std::any& asyncState) {
    // newPassword stands third and userName fourth. Both are Text, so exchanging them would
    // compile and send the name as the password.
    return Begin(HrOperation::ResetPassword, {V(deviceId), V(deviceIdAgain), V(newPassword), V(userName)},
                 callback, asyncState);
}

bool HrServiceClientChannel::EndResetPassword(const Handle& result) {
    return EndBoolean(HrOperation::ResetPassword, result);
}

IHrService::Handle HrServiceClientChannel::BeginGetShiftSchedule(const Text& userKey,
                                                                 const Callback& callback,
                                                                 const std::any& asyncState) {
    return Begin(HrOperation::GetShiftSchedule, {V(userKey)}, callback, asyncState);
}

Text HrServiceClientChannel::EndGetShiftSchedule(const Handle& result) {
    return EndText(HrOperation::GetShiftSchedule, result);
}

IHrService::Handle HrServiceClientChannel::BeginOperation7(const Text& arg1, const Text& arg2,
                                                           const Text& arg3, const Callback& callback,
                                                           const std::any& asyncState) {
    return Begin(HrOperation::Operation7, {V(arg1), V(arg2), V(arg3)}, callback, asyncState);
}

// This operation gives its caller no value, yet End still runs so that the exchange is completed;
// what it returns is dropped.
void HrServiceClientChannel::EndOperation7(const Handle& result) {
    End(HrOperation::Operation7, result);
}

IHrService::Handle HrServiceClientChannel::BeginSubmitPunch(const Text& userKey, const Text& code1,
                                                            const Text& code2, const Text& longitude,
                                                            const Text& latitude, const Callback& callback,
                                                            const std::any& asyncState) {
    // Longitude goes before latitude, and both travel as the texts the caller gave.
    return Begin(HrOperation::SubmitPunch, {V(userKey), V(code1), V(code2), V(longitude), V(latitude)},
                 callback, asyncState);
}

Text HrServiceClientChannel::EndSubmitPunch(const Handle& result) {
    return EndText(HrOperation::SubmitPunch, result);
}

IHrService::Handle HrServiceClientChannel::BeginGetPicture(const Text& attachmentName,
                                                           const Callback& callback,
                                                           const std::any& asyncState) {
    return Begin(HrOperation::GetPicture, {V(attachmentName)}, callback, asyncState);
}

Text HrServiceClientChannel::EndGetPicture(const Handle& result) {
    return EndText(HrOperation::GetPicture, result);
}

IHrService::Handle HrServiceClientChannel::BeginUploadPicture(const Text& userKey, const Text& attachmentName,
                                                              const Text& pictureId, const Text& fileName,
                                                              Text pictureData, const Callback& callback,
                                                              const std::any& asyncState) {
    // The four short texts are passed by address and the picture text by move, so the large string
    // does not go through V. The addresses are those of the caller's arguments, which stay alive
    // for the whole call. pictureData must not be read after this point.
    return Begin(HrOperation::UploadPicture,
                 platform::MakeSoapArguments({&userKey, &attachmentName, &pictureId, &fileName},
                                             std::move(pictureData)),
                 callback, asyncState);
}

bool HrServiceClientChannel::EndUploadPicture(const Handle& result) {
    return EndBoolean(HrOperation::UploadPicture, result);
}

IHrService::Handle HrServiceClientChannel::BeginUploadHeadImage(const Text& personId, Text imageData,
                                                                const Callback& callback,
                                                                const std::any& asyncState) {
    // Same route as the picture upload, with a single short text before the image.
    return Begin(HrOperation::UploadHeadImage, platform::MakeSoapArguments({&personId}, std::move(imageData)),
                 callback, asyncState);
}

bool HrServiceClientChannel::EndUploadHeadImage(const Handle& result) {
    return EndBoolean(HrOperation::UploadHeadImage, result);
}

IHrService::Handle HrServiceClientChannel::BeginGetHeadImage(const Text& personId, const Callback& callback,
                                                             const std::any& asyncState) {
    return Begin(HrOperation::GetHeadImage, {V(personId)}, callback, asyncState);
}

Text HrServiceClientChannel::EndGetHeadImage(const Handle& result) {
    return EndText(HrOperation::GetHeadImage, result);
}

}  // namespace hr
