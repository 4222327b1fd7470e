/*
 * Turns the begin/end contract of a SOAP service into start calls answered by typed events. A
 * start call hands Start a slot number, three member handlers, its arguments packed in an untyped
 * array, and the caller's state. The begin adapter takes the array back apart for the contract's
 * Begin method, the end adapter packs the End method's result into an array, and the completed
 * handler passes the finished record to Raise for the operation's event. The contract methods
 * forward to the channel that CreateChannel supplies. Calls share the cached_ table, whose slots
 * are filled on first use, so a slot number must stay tied to one operation.
 */
#pragma once

#include <any>
#include <array>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/Event.h"
#include "platform/soap/AsyncCompletedEventArgs.h"
#include "platform/soap/ClientBase.h"
#include "platform/soap/CookieContainer.h"
#include "platform/soap/InvokeAsyncCompletedEventArgs.h"
#include "service/ApplyDeviceBindingCompletedEventArgs.h"
#include "service/CanResetPasswordCompletedEventArgs.h"
#include "service/GetAppVersionCompletedEventArgs.h"
#include "service/GetHeadImageCompletedEventArgs.h"
#include "service/GetPictureCompletedEventArgs.h"
#include "service/GetShiftScheduleCompletedEventArgs.h"
#include "service/IHrService.h"
#include "service/LoginCompletedEventArgs.h"
#include "service/ResetPasswordCompletedEventArgs.h"
#include "service/SubmitPunchCompletedEventArgs.h"
#include "service/UploadHeadImageCompletedEventArgs.h"
#include "service/UploadPictureCompletedEventArgs.h"

namespace hr {

// The event-based client of the back-office service. Each operation has a start call (with
// and without caller state) that returns at once, and a completed event raised on a worker
// thread for every completion of that operation on this client, in subscription order.
// Hold it by std::shared_ptr: a call in flight keeps it alive until its event has run.
class HrServiceClient : public platform::ClientBase<IHrService>, public IHrService {
  public:
    // The sender arrives as a mutable reference, so a handler can start the next call on the same
    // client. The arguments are const because one object is shown to the subscribers in turn.
    template <typename TArgs>
    using CompletedEvent = platform::Event<HrServiceClient&, const TArgs&>;

    // The one the connector uses.
    HrServiceClient(const platform::BasicHttpBinding& binding,
                    const platform::EndpointAddress& remoteAddress);
    // Default binding, the built-in service address.
    HrServiceClient();
    // Explicit, so that an address is never silently converted into a whole client where a
    // function expects one.
    explicit HrServiceClient(const platform::EndpointAddress& remoteAddress);
    HrServiceClient(const platform::BasicHttpBinding& binding, const std::string& remoteAddress);
    // The contract description is shared and read-only, so several clients can be built on the
    // same one.
    HrServiceClient(std::shared_ptr<const platform::ContractDescription> contract,
                    const platform::EndpointAddress& remoteAddress);

    // Subscribe before making the start call: it returns at once and the completion runs on a
    // worker thread, so the event may be raised before the caller's next statement. Handlers that
    // touch state owned by another thread need their own locking or a hand-over to that thread.
    CompletedEvent<GetAppVersionCompletedEventArgs> GetAppVersionCompleted;
    CompletedEvent<LoginCompletedEventArgs> LoginCompleted;
    CompletedEvent<ApplyDeviceBindingCompletedEventArgs> ApplyDeviceBindingCompleted;
    CompletedEvent<CanResetPasswordCompletedEventArgs> CanResetPasswordCompleted;
    CompletedEvent<ResetPasswordCompletedEventArgs> ResetPasswordCompleted;
    CompletedEvent<GetShiftScheduleCompletedEventArgs> GetShiftScheduleCompleted;
    // Uses the plain argument type because EndOperation7 returns void: there is an outcome to
    // report but no result to carry.
    CompletedEvent<platform::AsyncCompletedEventArgs> Operation7Completed;
    CompletedEvent<SubmitPunchCompletedEventArgs> SubmitPunchCompleted;
    CompletedEvent<GetPictureCompletedEventArgs> GetPictureCompleted;
    CompletedEvent<UploadPictureCompletedEventArgs> UploadPictureCompleted;
    CompletedEvent<UploadHeadImageCompletedEventArgs> UploadHeadImageCompleted;
    CompletedEvent<GetHeadImageCompletedEventArgs> GetHeadImageCompleted;
    // Opening and closing are reported like operations but yield no value, hence the plain
    // argument type here and for CloseCompleted.
    CompletedEvent<platform::AsyncCompletedEventArgs> OpenCompleted;
    CompletedEvent<platform::AsyncCompletedEventArgs> CloseCompleted;

    void GetAppVersionAsync();
    // The event fires for every completion on this client, so with overlapping calls the state is
    // what tells them apart. std::any needs a copyable value, so wrap a move-only object in a
    // std::shared_ptr. It also remembers the exact type: a state passed as the literal "first" is
    // stored as const char*, and std::any_cast<std::string> on it throws.
    void GetAppVersionAsync(std::any userState);
    // Seven parameters of one type stand in a row, so the compiler accepts them in any order.
    // Check calls against this list, above all the two device identifiers followed by the model.
    void LoginAsync(const Text& userName, const Text& password, const Text& deviceId,
                    const Text& deviceIdAgain, const Text& deviceModel, const Text& systemVersion,
                    const Text& appVersion);
    void LoginAsync(const Text& userName, const Text& password, const Text& deviceId,
                    const Text& deviceIdAgain, const Text& deviceModel, const Text& systemVersion,
                    const Text& appVersion, std::any userState);
    // Begins with the user key, whereas the password calls below begin with the device
    // identifiers. As the types are all Text, arguments carried over from one call to the other
    // compile in the wrong places.
    void ApplyDeviceBindingAsync(const Text& userKey, const Text& deviceId, const Text& deviceIdAgain,
                                 const Text& deviceModel, const Text& systemVersion, const Text& bindingText);
    void ApplyDeviceBindingAsync(const Text& userKey, const Text& deviceId, const Text& deviceIdAgain,
                                 const Text& deviceModel, const Text& systemVersion, const Text& bindingText,
                                 std::any userState);
    void CanResetPasswordAsync(const Text& deviceId, const Text& deviceIdAgain, const Text& userName);
    void CanResetPasswordAsync(const Text& deviceId, const Text& deviceIdAgain, const Text& userName,
                               std::any userState);
    // The new password comes before the user name, the reverse of LoginAsync, where the name comes
    // first. Swapping them is not caught by the compiler.
    void ResetPasswordAsync(const Text& deviceId, const Text& deviceIdAgain, const Text& newPassword,
                            const Text& userName);
    void ResetPasswordAsync(const Text& deviceId, const Text& deviceIdAgain, const Text& newPassword,
                            const Text& userName, std::any userState);
    void GetShiftScheduleAsync(const Text& userKey);
    void GetShiftScheduleAsync(const Text& userKey, std::any userState);
    void Operation7Async(const Text& arg1, const Text& arg2, const Text& arg3);
    void Operation7Async(const Text& arg1, const Text& arg2, const Text& arg3, std::any userState);
    // Longitude comes before latitude, against the common spoken order. Both are Text, so for a
    // point at latitude 48 and longitude 11 the last two arguments must be "11" and then "48"; the
    // other way round compiles just as well.
    void SubmitPunchAsync(const Text& userKey, const Text& code1, const Text& code2, const Text& longitude,
                          const Text& latitude);
    void SubmitPunchAsync(const Text& userKey, const Text& code1, const Text& code2, const Text& longitude,
                          const Text& latitude, std::any userState);
    void GetPictureAsync(const Text& attachmentName);
    void GetPictureAsync(const Text& attachmentName, std::any userState);
    // The picture's text is handed over: on its way to the request it is moved, never copied.
    void UploadPictureAsync(const Text& userKey, const Text& attachmentName, const Text& pictureId,
                            const Text& fileName, Text pictureData);
    void UploadPictureAsync(const Text& userKey, const Text& attachmentName, const Text& pictureId,
                            const Text& fileName, Text pictureData, std::any userState);
    // The image is taken by value like the picture above. Pass it with std::move when it is no
    // longer needed, otherwise the call starts by copying it into the parameter.
    void UploadHeadImageAsync(const Text& personId, Text imageData);
    void UploadHeadImageAsync(const Text& personId, Text imageData, std::any userState);
    void GetHeadImageAsync(const Text& personId);
    void GetHeadImageAsync(const Text& personId, std::any userState);
    void OpenAsync();
    void OpenAsync(std::any userState);
    void CloseAsync();
    void CloseAsync(std::any userState);

    // The container of the binding's cookie manager: none when the binding keeps no cookies;
    // setting it then fails with CookieContainerErrorText.
    std::shared_ptr<platform::CookieContainer> CookieContainer();
    void SetCookieContainer(std::shared_ptr<platform::CookieContainer> container);

  protected:
    // The hook through which the base class obtains its channel. The channel implements the same
    // contract as this client, which is what lets the private Begin and End methods below forward
    // their arguments unchanged.
    std::shared_ptr<IHrService> CreateChannel() override;

  private:
    // The contract, forwarded to the channel (reached through IHrService&).
    Handle BeginGetAppVersion(const Callback& callback, const std::any& asyncState) override;
    // The handle must be the one that the matching Begin call returned. The handle type is the
    // same for all operations, so a handle from another operation would still compile here.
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
    // Has no value to return, but still has to be called to finish the operation, as the other End
    // methods do.
    void EndOperation7(const Handle& result) override;
    Handle BeginSubmitPunch(const Text& userKey, const Text& code1, const Text& code2, const Text& longitude,
                            const Text& latitude, const Callback& callback,
                            const std::any& asyncState) override;
    Text EndSubmitPunch(const Handle& result) override;
    Handle BeginGetPicture(const Text& attachmentName, const Callback& callback,
                           const std::any& asyncState) override;
    Text EndGetPicture(const Handle& result) override;
    // The picture is a value parameter here too, so the text moved out of the argument array can
    // travel on to the channel without a copy.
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

    // The begin adapter, end adapter and completion callback of one operation (or of open and
    // close), made once on first use and kept for the client's life.
    struct CachedCallbacks {
        // One flag for each slot, so two threads making the first call of the same operation build
        // its callbacks once, while first calls of different operations do not wait for each
        // other. A std::once_flag can be neither copied nor moved, which makes this struct, and
        // with it the client, non-copyable and non-movable.
        std::once_flag once;
        platform::BeginOperationDelegate begin;
        platform::EndOperationDelegate end;
        platform::OperationCompletedCallback completed;
    };
    // The contract has twelve operations, which leaves slots 0 to 11 for them and puts open and
    // close right behind. A thirteenth operation placed at 12 means moving these two constants to
    // 13 and 14 and growing cached_ to 15.
    static constexpr std::size_t OpenSlot = 12;
    static constexpr std::size_t CloseSlot = 13;

    // The common path of the start calls. The three handlers count only when the slot is first
    // used, because the callbacks built from them are kept; later calls must therefore pass the
    // same three with the same slot. The arguments are optional so that a call without parameters,
    // such as GetAppVersionAsync or OpenAsync, need not build an array.
    template <typename TBegin, typename TEnd, typename TCompleted>
    void Start(std::size_t slot, TBegin begin, TEnd end, TCompleted completed,
               std::optional<platform::ObjectArray> args, std::any userState);
    // TArgs is deduced from the event, so a completed handler names just its event and the record,
    // and the argument type always fits the subscribers.
    template <typename TArgs>
    void Raise(CompletedEvent<TArgs>& event, const platform::InvokeAsyncCompletedEventArgs& record);
    // The Begin and End overrides are private in this class; going through the interface calls
    // them as any other user of the contract would, and virtual dispatch leads back here.
    IHrService& AsContract() { return *this; }

    // An adapter in the untyped shape shared by the operations, so that one Start can serve them.
    // This operation has no arguments of its own, so nothing has to be read from the array.
    Handle OnBeginGetAppVersion(const std::optional<platform::ObjectArray>& in, const Callback& cb,
                                const std::any& s);
    // Wraps the typed result in an array because the end delegate has one return type for text,
    // bool and void operations alike.
    platform::ObjectArray OnEndGetAppVersion(const Handle& result);
    void OnGetAppVersionCompleted(const platform::InvokeAsyncCompletedEventArgs& record);
    // The array carries no parameter names or static types, so LoginAsync and this method must
    // agree on the number and order of the elements. A change to the parameter list has to be made
    // in both.
    Handle OnBeginLogin(const std::optional<platform::ObjectArray>& in, const Callback& cb,
                        const std::any& s);
    platform::ObjectArray OnEndLogin(const Handle& result);
    void OnLoginCompleted(const platform::InvokeAsyncCompletedEventArgs& record);
    Handle OnBeginApplyDeviceBinding(const std::optional<platform::ObjectArray>& in, const Callback& cb,
                                     const std::any& s);
    platform::ObjectArray OnEndApplyDeviceBinding(const Handle& result);
    void OnApplyDeviceBindingCompleted(const platform::InvokeAsyncCompletedEventArgs& record);
    Handle OnBeginCanResetPassword(const std::optional<platform::ObjectArray>& in, const Callback& cb,
                                   const std::any& s);
    platform::ObjectArray OnEndCanResetPassword(const Handle& result);
    void OnCanResetPasswordCompleted(const platform::InvokeAsyncCompletedEventArgs& record);
    Handle OnBeginResetPassword(const std::optional<platform::ObjectArray>& in, const Callback& cb,
                                const std::any& s);
    platform::ObjectArray OnEndResetPassword(const Handle& result);
    void OnResetPasswordCompleted(const platform::InvokeAsyncCompletedEventArgs& record);
    Handle OnBeginGetShiftSchedule(const std::optional<platform::ObjectArray>& in, const Callback& cb,
                                   const std::any& s);
    platform::ObjectArray OnEndGetShiftSchedule(const Handle& result);
    void OnGetShiftScheduleCompleted(const platform::InvokeAsyncCompletedEventArgs& record);
    Handle OnBeginOperation7(const std::optional<platform::ObjectArray>& in, const Callback& cb,
                             const std::any& s);
    // There is no result to wrap here, as EndOperation7 returns nothing.
    platform::ObjectArray OnEndOperation7(const Handle& result);
    void OnOperation7Completed(const platform::InvokeAsyncCompletedEventArgs& record);
    Handle OnBeginSubmitPunch(const std::optional<platform::ObjectArray>& in, const Callback& cb,
                              const std::any& s);
    platform::ObjectArray OnEndSubmitPunch(const Handle& result);
    void OnSubmitPunchCompleted(const platform::InvokeAsyncCompletedEventArgs& record);
    Handle OnBeginGetPicture(const std::optional<platform::ObjectArray>& in, const Callback& cb,
                             const std::any& s);
    platform::ObjectArray OnEndGetPicture(const Handle& result);
    void OnGetPictureCompleted(const platform::InvokeAsyncCompletedEventArgs& record);
    // Takes the array by value, unlike the adapters for small arguments, because the picture's
    // text is to be moved out of it, which a const reference would not allow.
    Handle OnBeginUploadPicture(std::optional<platform::ObjectArray> in, const Callback& cb,
                                const std::any& s);
    platform::ObjectArray OnEndUploadPicture(const Handle& result);
    void OnUploadPictureCompleted(const platform::InvokeAsyncCompletedEventArgs& record);
    // By value for the same reason as the picture upload: the image text is moved out of the
    // array.
    Handle OnBeginUploadHeadImage(std::optional<platform::ObjectArray> in, const Callback& cb,
                                  const std::any& s);
    platform::ObjectArray OnEndUploadHeadImage(const Handle& result);
    void OnUploadHeadImageCompleted(const platform::InvokeAsyncCompletedEventArgs& record);
    Handle OnBeginGetHeadImage(const std::optional<platform::ObjectArray>& in, const Callback& cb,
                               const std::any& s);
    platform::ObjectArray OnEndGetHeadImage(const Handle& result);
    void OnGetHeadImageCompleted(const platform::InvokeAsyncCompletedEventArgs& record);
    // Open and close use the same adapter shape as the operations, which lets them run through
    // Start. Their start calls take no parameters apart from the caller's state.
    Handle OnBeginOpen(const std::optional<platform::ObjectArray>& in, const Callback& cb, const std::any& s);
    platform::ObjectArray OnEndOpen(const Handle& result);
    void OnOpenCompleted(const platform::InvokeAsyncCompletedEventArgs& record);
    Handle OnBeginClose(const std::optional<platform::ObjectArray>& in, const Callback& cb,
                        const std::any& s);
    platform::ObjectArray OnEndClose(const Handle& result);
    void OnCloseCompleted(const platform::InvokeAsyncCompletedEventArgs& record);

    // Indexed by slot: 12 operations plus open and close make 14 entries, 0 to 13. operator[] on
    // std::array does not check the index, so a new slot needs a larger array first.
    std::array<CachedCallbacks, 14> cached_;
};

}  // namespace hr
