/*
 * Defines the vocabulary shared by callers of the back-office service and the classes that carry
 * its calls: the optional text type, the operation codes and the abstract begin/end interface. A
 * caller starts an operation with its Begin method, passing a callback and a state object, keeps
 * the handle, and gives that handle to the matching End method to get the result. A result is a
 * text, a bool or nothing, so a structured reply arrives as text and has to be parsed elsewhere.
 * Contract is static and supplies the wire description without an instance.
 */
#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>

#include "platform/soap/AsyncDelegates.h"
#include "platform/soap/ContractDescription.h"
#include "platform/soap/IAsyncResult.h"

namespace hr {

// A text on the wire; absent is sent as xsi:nil and read from it.
using Text = std::optional<std::string>;

// The operations of the contract, in contract order.
enum class HrOperation {
    // Values count up from 0 and serve as indexes when the channel looks up an operation name, so
    // inserting or reordering an enumerator shifts the names of those after it. SubmitPunch, for
    // instance, is 7.
    GetAppVersion,
    Login,
    ApplyDeviceBinding,
    CanResetPassword,
    ResetPassword,
    GetShiftSchedule,
    // Its value is 6, since counting starts at 0.
    Operation7,
    SubmitPunch,
    GetPicture,
    UploadPicture,
    UploadHeadImage,
    GetHeadImage,
};

// The contract of the back-office service: each operation as a begin/end pair.
class IHrService {
  public:
    // Lets an implementation be destroyed correctly through a pointer to this interface.
    virtual ~IHrService() = default;

    // The wire description from the running environment's tables.
    static std::shared_ptr<const platform::ContractDescription> Contract();

    using Handle = std::shared_ptr<platform::IAsyncResult>;
    using Callback = platform::AsyncCallback;

    // Sends no service arguments; the callback and the state object stay on the client's side of
    // the call.
    virtual Handle BeginGetAppVersion(const Callback& callback, const std::any& asyncState) = 0;
    virtual Text EndGetAppVersion(const Handle& result) = 0;

    virtual Handle BeginLogin(const Text& userName, const Text& password, const Text& deviceId,
                              const Text& deviceIdAgain, const Text& deviceModel, const Text& systemVersion,
                              const Text& appVersion, const Callback& callback,
                              const std::any& asyncState) = 0;
    virtual Text EndLogin(const Handle& result) = 0;

    virtual Handle BeginApplyDeviceBinding(const Text& userKey, const Text& deviceId,
                                           const Text& deviceIdAgain, const Text& deviceModel,
                                           const Text& systemVersion, const Text& bindingText,
                                           const Callback& callback, const std::any& asyncState) = 0;
    virtual bool EndApplyDeviceBinding(const Handle& result) = 0;

    virtual Handle BeginCanResetPassword(const Text& deviceId, const Text& deviceIdAgain,
                                         const Text& userName, const Callback& callback,
                                         const std::any& asyncState) = 0;
    virtual bool EndCanResetPassword(const Handle& result) = 0;

    virtual Handle BeginResetPassword(const Text& deviceId, const Text& deviceIdAgain,
                                      const Text& newPassword, const Text& userName, const Callback& callback,
                                      const std::any& asyncState) = 0;
    virtual bool EndResetPassword(const Handle& result) = 0;

    virtual Handle BeginGetShiftSchedule(const Text& userKey, const Callback& callback,
                                         const std::any& asyncState) = 0;
    // The schedule comes back as one text, not as records.
    virtual Text EndGetShiftSchedule(const Handle& result) = 0;

    virtual Handle BeginOperation7(const Text& arg1, const Text& arg2, const Text& arg3,
                                   const Callback& callback, const std::any& asyncState) = 0;
    virtual void EndOperation7(const Handle& result) = 0;

    // Coordinates are texts, longitude first; nothing in the types would catch a swap.
    virtual Handle BeginSubmitPunch(const Text& userKey, const Text& code1, const Text& code2,
                                    const Text& longitude, const Text& latitude, const Callback& callback,
                                    const std::any& asyncState) = 0;
    virtual Text EndSubmitPunch(const Handle& result) = 0;

    virtual Handle BeginGetPicture(const Text& attachmentName, const Callback& callback,
                                   const std::any& asyncState) = 0;
    virtual Text EndGetPicture(const Handle& result) = 0;

    // A picture's text (tens of megabytes of base-64) is handed over, never copied.
    virtual Handle BeginUploadPicture(const Text& userKey, const Text& attachmentName, const Text& pictureId,
                                      const Text& fileName, Text pictureData, const Callback& callback,
                                      const std::any& asyncState) = 0;
    virtual bool EndUploadPicture(const Handle& result) = 0;

    // imageData is by value for the same reason as pictureData above: a caller that moves its
    // string in hands over the buffer, while a plain variable would be copied.
    virtual Handle BeginUploadHeadImage(const Text& personId, Text imageData, const Callback& callback,
                                        const std::any& asyncState) = 0;
    virtual bool EndUploadHeadImage(const Handle& result) = 0;

    virtual Handle BeginGetHeadImage(const Text& personId, const Callback& callback,
                                     const std::any& asyncState) = 0;
    virtual Text EndGetHeadImage(const Handle& result) = 0;
};

}  // namespace hr
