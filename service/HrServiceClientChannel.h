/*
 * Declares the client side of the service contract on top of the SOAP channel base. The public
 * methods mirror IHrService pair by pair, and the private helpers carry the work: one starts an
 * exchange, one collects its raw value, and two convert that value. To add an operation, its
 * enumerator, interface pair and overrides have to be added together, with the Begin and End
 * overrides naming the same enumerator. The class has no data members, so the link between the two
 * halves of a call is the handle the caller holds.
 */
#pragma once

#include "platform/soap/ClientChannel.h"
#include "service/IHrService.h"

namespace hr {

// The client's channel: each begin/end pair is one exchange by operation name.
class HrServiceClientChannel : public platform::ChannelBase<IHrService> {
  public:
    // explicit keeps a client object from turning silently into a channel where one is expected.
    explicit HrServiceClientChannel(platform::ClientBaseCore& client);

    Handle BeginGetAppVersion(const Callback& callback, const std::any& asyncState) override;
    Text EndGetAppVersion(const Handle& result) override;
    Handle BeginLogin(const Text& userName, const Text& password, const Text& deviceId,
                      const Text& deviceIdAgain, const Text& deviceModel, const Text& systemVersion,
                      const Text& appVersion, const Callback& callback, const std::any& asyncState) override;
    Text EndLogin(const Handle& result) override;
    Handle BeginApplyDeviceBinding(const Text& userKey, const Text& deviceId, const Text& deviceIdAgain,
                                   const Text& deviceModel, const Text& systemVersion,
                                   const Text& bindingText, const Callback& callback,
                                   const std::any& asyncState) override;
    bool EndApplyDeviceBinding(const Handle& result) override;
    Handle BeginCanResetPassword(const Text& deviceId, const Text& deviceIdAgain, const Text& userName,
                                 const Callback& callback, const std::any& asyncState) override;
    bool EndCanResetPassword(const Handle& result) override;
    Handle BeginResetPassword(const Text& deviceId, const Text& deviceIdAgain, const Text& newPassword,
                              const Text& userName, const Callback& callback,
                              const std::any& asyncState) override;
    bool EndResetPassword(const Handle& result) override;
    Handle BeginGetShiftSchedule(const Text& userKey, const Callback& callback,
                                 const std::any& asyncState) override;
    Text EndGetShiftSchedule(const Handle& result) override;
    Handle BeginOperation7(const Text& arg1, const Text& arg2, const Text& arg3, const Callback& callback,
                           const std::any& asyncState) override;
    // The one End method without a result; the reply's value is dropped.
    void EndOperation7(const Handle& result) override;
    Handle BeginSubmitPunch(const Text& userKey, const Text& code1, const Text& code2, const Text& longitude,
                            const Text& latitude, const Callback& callback,
                            const std::any& asyncState) override;
    Text EndSubmitPunch(const Handle& result) override;
    Handle BeginGetPicture(const Text& attachmentName, const Callback& callback,
                           const std::any& asyncState) override;
    Text EndGetPicture(const Handle& result) override;
    // pictureData is taken by value so that a caller can move a large string in; passing a plain
    // variable copies it.
    Handle BeginUploadPicture(const Text& userKey, const Text& attachmentName, const Text& pictureId,
                              const Text& fileName, Text pictureData, const Callback& callback,
                              const std::any& asyncState) override;
    bool EndUploadPicture(const Handle& result) override;
    Handle BeginUploadHeadImage(const Text& personId, Text imageData, const Callback& callback,
                                const std::any& asyncState) override;
    bool EndUploadHeadImage(const Handle& result) override;
    Handle BeginGetHeadImage(const Text& personId, const Callback& callback,
                             const std::any& asyncState) override;
    Text EndGetHeadImage(const Handle& result) override;

  private:
    // args is taken by value and moved onward, so a braced list at the call site becomes the array
    // without a named variable.
    Handle Begin(HrOperation operation, platform::ObjectArray args, const Callback& callback,
                 const std::any& asyncState);
    // Shared by EndText and EndBoolean, and called directly for the operation that returns
    // nothing.
    platform::SoapValue End(HrOperation operation, const Handle& result);
    Text EndText(HrOperation operation, const Handle& result);
    bool EndBoolean(HrOperation operation, const Handle& result);
};

}  // namespace hr
