/*
 * Offers the remote service's operations in two styles. A Begin/End pair forwards straight to the
 * channel and leaves the handle with the caller. An Async method packs its arguments into an array
 * and hands it to Start, which passes three cached functions to InvokeAsync: OnBegin unpacks the
 * array and begins the call, OnEnd collects the result into a new array, and OnCompleted raises
 * the operation's event through Raise. The functions are cached in cached_, one slot for each
 * operation, so slot numbers must stay distinct.
 */
#include "service/HrServiceClient.h"

#include <stdexcept>

#include "service/HrServiceClientChannel.h"
#include "service/ServiceTexts.h"

namespace hr {
namespace {
using platform::InvokeAsyncCompletedEventArgs;
using platform::ObjectArray;

// Copies one argument out of the array. The optional must hold an array, so operations started
// with std::nullopt must not call this.
Text At(const std::optional<ObjectArray>& in, std::size_t index) {
    return platform::SoapValueAsText(in->at(index));
}

// Takes a text out of the array instead of copying it (a picture's).
Text Take(std::optional<ObjectArray>& in, std::size_t index) {
    return platform::SoapValueAsText(std::move(in->at(index)));
}
}  // namespace

HrServiceClient::HrServiceClient(const platform::BasicHttpBinding& binding,
                                 const platform::EndpointAddress& remoteAddress)
    : ClientBase(binding, remoteAddress) {}

HrServiceClient::HrServiceClient() : ClientBase() {}

HrServiceClient::HrServiceClient(const platform::EndpointAddress& remoteAddress)
    : ClientBase(remoteAddress) {}

HrServiceClient::HrServiceClient(const platform::BasicHttpBinding& binding, const std::string& remoteAddress)
    : ClientBase(binding, remoteAddress) {}

// The contract pointer is moved into the base, so a caller that passes a temporary pays for no
// extra reference count.
HrServiceClient::HrServiceClient(std::shared_ptr<const platform::ContractDescription> contract,
                                 const platform::EndpointAddress& remoteAddress)
    : ClientBase(std::move(contract), remoteAddress) {}

// Makes a new channel object on each call, built on this client, and returns it as the plain
// service interface.
std::shared_ptr<IHrService> HrServiceClient::CreateChannel() {
    return std::make_shared<HrServiceClientChannel>(*this);
}

// Returns null when the inner channel has no cookie manager, whereas SetCookieContainer throws in
// the same situation.
std::shared_ptr<platform::CookieContainer> HrServiceClient::CookieContainer() {
    auto manager = InnerChannel().CookieContainerManager();
    return manager ? manager->CookieContainer() : nullptr;
}

void HrServiceClient::SetCookieContainer(std::shared_ptr<platform::CookieContainer> container) {
    auto manager = InnerChannel().CookieContainerManager();
    // Without a manager there is nowhere to keep the container, so the call fails loudly instead
    // of dropping the cookies silently.
    if (!manager) throw std::logic_error(CookieContainerErrorText);
    manager->SetCookieContainer(std::move(container));
}

template <typename TBegin, typename TEnd, typename TCompleted>
void HrServiceClient::Start(std::size_t slot, TBegin begin, TEnd end, TCompleted completed,
                            std::optional<ObjectArray> args, std::any userState) {
    // The slot must belong to one operation alone. If two shared a slot, the second would run the
    // functions that the first had stored there.
    CachedCallbacks& cached = cached_[slot];
    // Fills the slot on the first call only; threads that arrive meanwhile wait until it is
    // complete. Later calls ignore begin, end and completed, so these must be the same for a slot
    // every time.
    std::call_once(cached.once, [&] {
        // Taking the array by value suits both kinds of OnBegin method: those with a const
        // reference bind to it, and the uploads move it on into their own parameter. The captured
        // this is a bare pointer, so the client must stay alive as long as these functions can
        // run.
        cached.begin = [this, begin](std::optional<ObjectArray> in, const Callback& callback,
                                     const std::any& state) {
            return (this->*begin)(std::move(in), callback, state);
        };
        cached.end = [this, end](const Handle& result) { return (this->*end)(result); };
        cached.completed = [this, completed](const InvokeAsyncCompletedEventArgs& record) {
            (this->*completed)(record);
        };
    });
    // Only the arguments and the user state differ from call to call, so they are passed here and
    // not cached; several calls of one operation can therefore share a slot.
    InvokeAsync(cached.begin, std::move(args), cached.end, cached.completed, std::move(userState));
}

template <typename TArgs>
void HrServiceClient::Raise(CompletedEvent<TArgs>& event, const InvokeAsyncCompletedEventArgs& record) {
    // Without subscribers no argument object is built, which also spares reading the results,
    // possibly a whole picture.
    if (!event.HasSubscribers()) return;
    // Events typed with the plain AsyncCompletedEventArgs have no result to deliver, so Results()
    // is left out. The branch is chosen at compile time because the two kinds of type have
    // different constructors.
    if constexpr (std::is_same_v<TArgs, platform::AsyncCompletedEventArgs>) {
        TArgs args(record.Error(), record.Cancelled(), record.UserState());
        event.Raise(*this, args);
    } else {
        // The error and the cancelled flag travel with the results, so a subscriber learns of a
        // failed call through the same event as a successful one.
        TArgs args(record.Results(), record.Error(), record.Cancelled(), record.UserState());
        event.Raise(*this, args);
    }
}

// GetAppVersion

void HrServiceClient::GetAppVersionAsync() {
    // The explicit empty std::any selects the overload with user state; without it this method
    // would call itself for ever.
    GetAppVersionAsync(std::any());
}

void HrServiceClient::GetAppVersionAsync(std::any userState) {
    // std::nullopt stands for "no argument array", which differs from an empty array:
    // OnBeginGetAppVersion must not look into it.
    Start(0, &HrServiceClient::OnBeginGetAppVersion, &HrServiceClient::OnEndGetAppVersion,
          &HrServiceClient::OnGetAppVersionCompleted, std::nullopt, std::move(userState));
}

IHrService::Handle HrServiceClient::OnBeginGetAppVersion(const std::optional<ObjectArray>&,
                                                         const Callback& cb, const std::any& s) {
    return AsContract().BeginGetAppVersion(cb, s);  // no parameters: there is no argument array
}

// The text becomes the only element of the result array, at position 0.
ObjectArray HrServiceClient::OnEndGetAppVersion(const Handle& result) {
    return ObjectArray{platform::MakeSoapValue(AsContract().EndGetAppVersion(result))};
}

void HrServiceClient::OnGetAppVersionCompleted(const InvokeAsyncCompletedEventArgs& record) {
    Raise(GetAppVersionCompleted, record);
}

// For callers that manage the call themselves: the returned handle goes to EndGetAppVersion. No
// completion event is raised on this path.
IHrService::Handle HrServiceClient::BeginGetAppVersion(const Callback& callback, const std::any& asyncState) {
    return Channel()->BeginGetAppVersion(callback, asyncState);
}

Text HrServiceClient::EndGetAppVersion(const Handle& result) {
    return Channel()->EndGetAppVersion(result);
}

// Login

void HrServiceClient::LoginAsync(const Text& userName, const Text& password, const Text& deviceId,
                                 const Text& deviceIdAgain, const Text& deviceModel,
                                 const Text& systemVersion, const Text& appVersion) {
    // Passes an empty user state. A caller with several logins under way needs the other overload
    // to tell their events apart.
    LoginAsync(userName, password, deviceId, deviceIdAgain, deviceModel, systemVersion, appVersion,
               std::any());
}

void HrServiceClient::LoginAsync(const Text& userName, const Text& password, const Text& deviceId,
                                 const Text& deviceIdAgain, const Text& deviceModel,
                                 const Text& systemVersion, const Text& appVersion, std::any userState) {
    // The array order is a contract with OnBeginLogin: user name at 0, password at 1, the device
    // ids at 2 and 3, model at 4, system version at 5, app version at 6. All seven have the same
    // type, so a swap would still compile.
    Start(1, &HrServiceClient::OnBeginLogin, &HrServiceClient::OnEndLogin, &HrServiceClient::OnLoginCompleted,
          ObjectArray{platform::MakeSoapValue(userName), platform::MakeSoapValue(password),
                      platform::MakeSoapValue(deviceId), platform::MakeSoapValue(deviceIdAgain),
                      platform::MakeSoapValue(deviceModel), platform::MakeSoapValue(systemVersion),
                      platform::MakeSoapValue(appVersion)},
          std::move(userState));
}

// Unpacks by position, so a parameter added to LoginAsync also needs its place here and in
// BeginLogin.
IHrService::Handle HrServiceClient::OnBeginLogin(const std::optional<ObjectArray>& in, const Callback& cb,
                                                 const std::any& s) {
    return AsContract().BeginLogin(At(in, 0), At(in, 1), At(in, 2), At(in, 3), At(in, 4), At(in, 5),
                                   At(in, 6), cb, s);
}

// The reply is passed on as text without being interpreted; judging whether the login succeeded is
// left to the subscriber.
ObjectArray HrServiceClient::OnEndLogin(const Handle& result) {
    return ObjectArray{platform::MakeSoapValue(AsContract().EndLogin(result))};
}

void HrServiceClient::OnLoginCompleted(const InvokeAsyncCompletedEventArgs& record) {
    Raise(LoginCompleted, record);
}

// Seven neighbouring parameters share one type, so the compiler does not notice a wrong order; it
// has to match the interface's.
IHrService::Handle HrServiceClient::BeginLogin(const Text& userName, const Text& password,
                                               const Text& deviceId, const Text& deviceIdAgain,
                                               const Text& deviceModel, const Text& systemVersion,
                                               const Text& appVersion, const Callback& callback,
                                               const std::any& asyncState) {
    return Channel()->BeginLogin(userName, password, deviceId, deviceIdAgain, deviceModel, systemVersion,
                                 appVersion, callback, asyncState);
}

Text HrServiceClient::EndLogin(const Handle& result) {
    return Channel()->EndLogin(result);
}

// ApplyDeviceBinding

void HrServiceClient::ApplyDeviceBindingAsync(const Text& userKey, const Text& deviceId,
                                              const Text& deviceIdAgain, const Text& deviceModel,
                                              const Text& systemVersion, const Text& bindingText) {
    // Takes the same route as the overload below, with nothing attached to recognise the call by.
    ApplyDeviceBindingAsync(userKey, deviceId, deviceIdAgain, deviceModel, systemVersion, bindingText,
                            std::any());
}

void HrServiceClient::ApplyDeviceBindingAsync(const Text& userKey, const Text& deviceId,
                                              const Text& deviceIdAgain, const Text& deviceModel,
                                              const Text& systemVersion, const Text& bindingText,
                                              std::any userState) {
    // Six values, positions 0 to 5, in the order in which OnBeginApplyDeviceBinding reads them:
    // the user key comes first and the binding text last.
    Start(2, &HrServiceClient::OnBeginApplyDeviceBinding, &HrServiceClient::OnEndApplyDeviceBinding,
          &HrServiceClient::OnApplyDeviceBindingCompleted,
          ObjectArray{platform::MakeSoapValue(userKey), platform::MakeSoapValue(deviceId),
                      platform::MakeSoapValue(deviceIdAgain), platform::MakeSoapValue(deviceModel),
                      platform::MakeSoapValue(systemVersion), platform::MakeSoapValue(bindingText)},
          std::move(userState));
}

// The highest index read must be one less than the number of values packed, here 5 for six; at()
// checks the position while the array is being read.
IHrService::Handle HrServiceClient::OnBeginApplyDeviceBinding(const std::optional<ObjectArray>& in,
                                                              const Callback& cb, const std::any& s) {
    return AsContract().BeginApplyDeviceBinding(At(in, 0), At(in, 1), At(in, 2), At(in, 3), At(in, 4),
                                                At(in, 5), cb, s);
}

// A bool goes into the array as it is; only the text results pass through MakeSoapValue.
ObjectArray HrServiceClient::OnEndApplyDeviceBinding(const Handle& result) {
    return ObjectArray{AsContract().EndApplyDeviceBinding(result)};
}

void HrServiceClient::OnApplyDeviceBindingCompleted(const InvokeAsyncCompletedEventArgs& record) {
    Raise(ApplyDeviceBindingCompleted, record);
}

IHrService::Handle HrServiceClient::BeginApplyDeviceBinding(const Text& userKey, const Text& deviceId,
                                                            const Text& deviceIdAgain,
                                                            const Text& deviceModel,
                                                            const Text& systemVersion,
                                                            const Text& bindingText, const Callback& callback,
                                                            const std::any& asyncState) {
    return Channel()->BeginApplyDeviceBinding(userKey, deviceId, deviceIdAgain, deviceModel, systemVersion,
                                              bindingText, callback, asyncState);
}

// Needs the handle from BeginApplyDeviceBinding, since the result belongs to that one call.
bool HrServiceClient::EndApplyDeviceBinding(const Handle& result) {
    return Channel()->EndApplyDeviceBinding(result);
}

// CanResetPassword

void HrServiceClient::CanResetPasswordAsync(const Text& deviceId, const Text& deviceIdAgain,
                                            const Text& userName) {
    // The fourth argument is what selects the overload with user state.
    CanResetPasswordAsync(deviceId, deviceIdAgain, userName, std::any());
}

void HrServiceClient::CanResetPasswordAsync(const Text& deviceId, const Text& deviceIdAgain,
                                            const Text& userName, std::any userState) {
    // The device ids come first and the user name last, at position 2, unlike in Login, where the
    // name leads.
    Start(3, &HrServiceClient::OnBeginCanResetPassword, &HrServiceClient::OnEndCanResetPassword,
          &HrServiceClient::OnCanResetPasswordCompleted,
          ObjectArray{platform::MakeSoapValue(deviceId), platform::MakeSoapValue(deviceIdAgain),
                      platform::MakeSoapValue(userName)},
          std::move(userState));
}

// Reads positions 0 to 2 and passes the callback and state through untouched, so that the finished
// call can be matched to its start.
IHrService::Handle HrServiceClient::OnBeginCanResetPassword(const std::optional<ObjectArray>& in,
                                                            const Callback& cb, const std::any& s) {
    return AsContract().BeginCanResetPassword(At(in, 0), At(in, 1), At(in, 2), cb, s);
}

ObjectArray HrServiceClient::OnEndCanResetPassword(const Handle& result) {
    return ObjectArray{AsContract().EndCanResetPassword(result)};
}

// Runs after OnEndCanResetPassword; the bool stored there reaches subscribers through the record.
void HrServiceClient::OnCanResetPasswordCompleted(const InvokeAsyncCompletedEventArgs& record) {
    Raise(CanResetPasswordCompleted, record);
}

IHrService::Handle HrServiceClient::BeginCanResetPassword(const Text& deviceId, const Text& deviceIdAgain,
                                                          const Text& userName, const Callback& callback,
                                                          const std::any& asyncState) {
    return Channel()->BeginCanResetPassword(deviceId, deviceIdAgain, userName, callback, asyncState);
}

bool HrServiceClient::EndCanResetPassword(const Handle& result) {
    return Channel()->EndCanResetPassword(result);
}

// ResetPassword

void HrServiceClient::ResetPasswordAsync(const Text& deviceId, const Text& deviceIdAgain,
                                         const Text& newPassword, const Text& userName) {
    // Keeps the order of the full overload: the new password stands before the user name.
    ResetPasswordAsync(deviceId, deviceIdAgain, newPassword, userName, std::any());
}

void HrServiceClient::ResetPasswordAsync(const Text& deviceId, const Text& deviceIdAgain,
                                         const Text& newPassword, const Text& userName, std::any userState) {
    // The new password is at position 2 and the user name at 3. CanResetPassword has the user name
    // at 2, so its argument list cannot be copied here.
    Start(4, &HrServiceClient::OnBeginResetPassword, &HrServiceClient::OnEndResetPassword,
          &HrServiceClient::OnResetPasswordCompleted,
          ObjectArray{platform::MakeSoapValue(deviceId), platform::MakeSoapValue(deviceIdAgain),
                      platform::MakeSoapValue(newPassword), platform::MakeSoapValue(userName)},
          std::move(userState));
}

// Exchanging positions 2 and 3 would send the user name as the new password, and the compiler
// would not object.
IHrService::Handle HrServiceClient::OnBeginResetPassword(const std::optional<ObjectArray>& in,
                                                         const Callback& cb, const std::any& s) {
    return AsContract().BeginResetPassword(At(in, 0), At(in, 1), At(in, 2), At(in, 3), cb, s);
}

// The array holds a bare bool; a subscriber that asks for a text would not find one.
ObjectArray HrServiceClient::OnEndResetPassword(const Handle& result) {
    return ObjectArray{AsContract().EndResetPassword(result)};
}

void HrServiceClient::OnResetPasswordCompleted(const InvokeAsyncCompletedEventArgs& record) {
    Raise(ResetPasswordCompleted, record);
}

IHrService::Handle HrServiceClient::BeginResetPassword(const Text& deviceId, const Text& deviceIdAgain,
                                                       const Text& newPassword, const Text& userName,
                                                       const Callback& callback, const std::any& asyncState) {
    return Channel()->BeginResetPassword(deviceId, deviceIdAgain, newPassword, userName, callback,
                                         asyncState);
}

bool HrServiceClient::EndResetPassword(const Handle& result) {
    return Channel()->EndResetPassword(result);
}

// GetShiftSchedule

void HrServiceClient::GetShiftScheduleAsync(const Text& userKey) {
    // Starts the call without a user state, which is enough when only one request is open at a
    // time.
    GetShiftScheduleAsync(userKey, std::any());
}

void HrServiceClient::GetShiftScheduleAsync(const Text& userKey, std::any userState) {
    // Even a single argument travels in an array, because Start and the cached functions share one
    // signature for all operations.
    Start(5, &HrServiceClient::OnBeginGetShiftSchedule, &HrServiceClient::OnEndGetShiftSchedule,
          &HrServiceClient::OnGetShiftScheduleCompleted, ObjectArray{platform::MakeSoapValue(userKey)},
          std::move(userState));
}

IHrService::Handle HrServiceClient::OnBeginGetShiftSchedule(const std::optional<ObjectArray>& in,
                                                            const Callback& cb, const std::any& s) {
    return AsContract().BeginGetShiftSchedule(At(in, 0), cb, s);
}

// The schedule is boxed as text and is not parsed here.
ObjectArray HrServiceClient::OnEndGetShiftSchedule(const Handle& result) {
    return ObjectArray{platform::MakeSoapValue(AsContract().EndGetShiftSchedule(result))};
}

void HrServiceClient::OnGetShiftScheduleCompleted(const InvokeAsyncCompletedEventArgs& record) {
    Raise(GetShiftScheduleCompleted, record);
}

// The callback and asyncState go to the channel unchanged; slot 5 and the completed event play no
// part on this path.
IHrService::Handle HrServiceClient::BeginGetShiftSchedule(const Text& userKey, const Callback& callback,
                                                          const std::any& asyncState) {
    return Channel()->BeginGetShiftSchedule(userKey, callback, asyncState);
}

Text HrServiceClient::EndGetShiftSchedule(const Handle& result) {
    return Channel()->EndGetShiftSchedule(result);
}

// Operation7

void HrServiceClient::Operation7Async(const Text& arg1, const Text& arg2, const Text& arg3) {
    // Forwards the three texts in the same order, with an empty state.
    Operation7Async(arg1, arg2, arg3, std::any());
}

void HrServiceClient::Operation7Async(const Text& arg1, const Text& arg2, const Text& arg3,
                                      std::any userState) {
    // Three texts at positions 0 to 2; slot 6 is this operation's alone.
    Start(6, &HrServiceClient::OnBeginOperation7, &HrServiceClient::OnEndOperation7,
          &HrServiceClient::OnOperation7Completed,
          ObjectArray{platform::MakeSoapValue(arg1), platform::MakeSoapValue(arg2),
                      platform::MakeSoapValue(arg3)},
          std::move(userState));
}

IHrService::Handle HrServiceClient::OnBeginOperation7(const std::optional<ObjectArray>& in,
                                                      const Callback& cb, const std::any& s) {
    return AsContract().BeginOperation7(At(in, 0), At(in, 1), At(in, 2), cb, s);
}

ObjectArray HrServiceClient::OnEndOperation7(const Handle& result) {
    // There is no value to return, but the call still has to be ended here, so that an exception
    // from it is not lost.
    AsContract().EndOperation7(result);
    // An empty array stands for "finished without a result".
    return {};
}

void HrServiceClient::OnOperation7Completed(const InvokeAsyncCompletedEventArgs& record) {
    Raise(Operation7Completed, record);
}

IHrService::Handle HrServiceClient::BeginOperation7(const Text& arg1, const Text& arg2, const Text& arg3,
                                                    const Callback& callback, const std::any& asyncState) {
    return Channel()->BeginOperation7(arg1, arg2, arg3, callback, asyncState);
}

// Returning a void expression is allowed, which keeps this method in the same shape as its
// neighbours.
void HrServiceClient::EndOperation7(const Handle& result) {
    return Channel()->EndOperation7(result);
}

// SubmitPunch

void HrServiceClient::SubmitPunchAsync(const Text& userKey, const Text& code1, const Text& code2,
                                       const Text& longitude, const Text& latitude) {
    // The empty state is the sixth argument and leads to the overload that does the work.
    SubmitPunchAsync(userKey, code1, code2, longitude, latitude, std::any());
}

void HrServiceClient::SubmitPunchAsync(const Text& userKey, const Text& code1, const Text& code2,
                                       const Text& longitude, const Text& latitude, std::any userState) {
    // Longitude is at position 3 and latitude at 4. Both travel as text, so exchanging them would
    // compile and give a different place.
    Start(7, &HrServiceClient::OnBeginSubmitPunch, &HrServiceClient::OnEndSubmitPunch,
          &HrServiceClient::OnSubmitPunchCompleted,
          ObjectArray{platform::MakeSoapValue(userKey), platform::MakeSoapValue(code1),
                      platform::MakeSoapValue(code2), platform::MakeSoapValue(longitude),
                      platform::MakeSoapValue(latitude)},
          std::move(userState));
}

// Positions 0 to 4 follow the array built in SubmitPunchAsync; the two codes at 1 and 2 are as
// easy to swap as the coordinates.
IHrService::Handle HrServiceClient::OnBeginSubmitPunch(const std::optional<ObjectArray>& in,
                                                       const Callback& cb, const std::any& s) {
    return AsContract().BeginSubmitPunch(At(in, 0), At(in, 1), At(in, 2), At(in, 3), At(in, 4), cb, s);
}

// The reply is text, not a bool as for the uploads, so it goes through MakeSoapValue.
ObjectArray HrServiceClient::OnEndSubmitPunch(const Handle& result) {
    return ObjectArray{platform::MakeSoapValue(AsContract().EndSubmitPunch(result))};
}

void HrServiceClient::OnSubmitPunchCompleted(const InvokeAsyncCompletedEventArgs& record) {
    Raise(SubmitPunchCompleted, record);
}

// Longitude comes before latitude here too, and the order has to stay the same down to the
// channel.
IHrService::Handle HrServiceClient::BeginSubmitPunch(const Text& userKey, const Text& code1,
                                                     const Text& code2, const Text& longitude,
                                                     const Text& latitude, const Callback& callback,
                                                     const std::any& asyncState) {
    return Channel()->BeginSubmitPunch(userKey, code1, code2, longitude, latitude, callback, asyncState);
}

Text HrServiceClient::EndSubmitPunch(const Handle& result) {
    return Channel()->EndSubmitPunch(result);
}

// GetPicture

void HrServiceClient::GetPictureAsync(const Text& attachmentName) {
    // With several pictures requested at once, the overload with user state lets a subscriber tell
    // which one has arrived.
    GetPictureAsync(attachmentName, std::any());
}

void HrServiceClient::GetPictureAsync(const Text& attachmentName, std::any userState) {
    // The attachment name is the only argument, at position 0.
    Start(8, &HrServiceClient::OnBeginGetPicture, &HrServiceClient::OnEndGetPicture,
          &HrServiceClient::OnGetPictureCompleted, ObjectArray{platform::MakeSoapValue(attachmentName)},
          std::move(userState));
}

IHrService::Handle HrServiceClient::OnBeginGetPicture(const std::optional<ObjectArray>& in,
                                                      const Callback& cb, const std::any& s) {
    return AsContract().BeginGetPicture(At(in, 0), cb, s);
}

// The picture arrives as text and is handed on as such; decoding it is left to the receiver.
ObjectArray HrServiceClient::OnEndGetPicture(const Handle& result) {
    return ObjectArray{platform::MakeSoapValue(AsContract().EndGetPicture(result))};
}

void HrServiceClient::OnGetPictureCompleted(const InvokeAsyncCompletedEventArgs& record) {
    Raise(GetPictureCompleted, record);
}

IHrService::Handle HrServiceClient::BeginGetPicture(const Text& attachmentName, const Callback& callback,
                                                    const std::any& asyncState) {
    return Channel()->BeginGetPicture(attachmentName, callback, asyncState);
}

Text HrServiceClient::EndGetPicture(const Handle& result) {
    return Channel()->EndGetPicture(result);
}

// UploadPicture

void HrServiceClient::UploadPictureAsync(const Text& userKey, const Text& attachmentName,
                                         const Text& pictureId, const Text& fileName, Text pictureData) {
    // The picture data was received by value and is moved on, so a caller that gives up its text
    // causes no copy at this step.
    UploadPictureAsync(userKey, attachmentName, pictureId, fileName, std::move(pictureData), std::any());
}

void HrServiceClient::UploadPictureAsync(const Text& userKey, const Text& attachmentName,
                                         const Text& pictureId, const Text& fileName, Text pictureData,
                                         std::any userState) {
    // The four short texts are passed by address and land at positions 0 to 3; the moved picture
    // data follows at 4. An ordinary braced ObjectArray would copy its elements, as initializer
    // lists do.
    Start(9, &HrServiceClient::OnBeginUploadPicture, &HrServiceClient::OnEndUploadPicture,
          &HrServiceClient::OnUploadPictureCompleted,
          platform::MakeSoapArguments({&userKey, &attachmentName, &pictureId, &fileName},
                                      std::move(pictureData)),
          std::move(userState));
}

// Takes the array by value, unlike the operations with short texts, because the picture is moved
// out of it.
IHrService::Handle HrServiceClient::OnBeginUploadPicture(std::optional<ObjectArray> in, const Callback& cb,
                                                         const std::any& s) {
    // The compiler may evaluate these arguments in any order. That does no harm, since Take
    // empties position 4 only and the At calls read the other four.
    return AsContract().BeginUploadPicture(At(in, 0), At(in, 1), At(in, 2), At(in, 3), Take(in, 4), cb, s);
}

// Only the success flag comes back, so the result array stays small although the request was
// large.
ObjectArray HrServiceClient::OnEndUploadPicture(const Handle& result) {
    return ObjectArray{AsContract().EndUploadPicture(result)};
}

void HrServiceClient::OnUploadPictureCompleted(const InvokeAsyncCompletedEventArgs& record) {
    Raise(UploadPictureCompleted, record);
}

IHrService::Handle HrServiceClient::BeginUploadPicture(const Text& userKey, const Text& attachmentName,
                                                       const Text& pictureId, const Text& fileName,
                                                       Text pictureData, const Callback& callback,
                                                       const std::any& asyncState) {
    // Moves the picture data once more; after this line the parameter must not be read.
    return Channel()->BeginUploadPicture(userKey, attachmentName, pictureId, fileName, std::move(pictureData),
                                         callback, asyncState);
}

bool HrServiceClient::EndUploadPicture(const Handle& result) {
    return Channel()->EndUploadPicture(result);
}

// UploadHeadImage

void HrServiceClient::UploadHeadImageAsync(const Text& personId, Text imageData) {
    // The second argument is moved, so imageData is spent once the overload has been called.
    UploadHeadImageAsync(personId, std::move(imageData), std::any());
}

void HrServiceClient::UploadHeadImageAsync(const Text& personId, Text imageData, std::any userState) {
    // One short text precedes the image, which puts the person id at position 0 and the image data
    // at 1.
    Start(10, &HrServiceClient::OnBeginUploadHeadImage, &HrServiceClient::OnEndUploadHeadImage,
          &HrServiceClient::OnUploadHeadImageCompleted,
          platform::MakeSoapArguments({&personId}, std::move(imageData)), std::move(userState));
}

IHrService::Handle HrServiceClient::OnBeginUploadHeadImage(std::optional<ObjectArray> in, const Callback& cb,
                                                           const std::any& s) {
    // Copies the id and moves the image out, so the index given to Take must be the last position
    // of the array.
    return AsContract().BeginUploadHeadImage(At(in, 0), Take(in, 1), cb, s);
}

ObjectArray HrServiceClient::OnEndUploadHeadImage(const Handle& result) {
    return ObjectArray{AsContract().EndUploadHeadImage(result)};
}

void HrServiceClient::OnUploadHeadImageCompleted(const InvokeAsyncCompletedEventArgs& record) {
    Raise(UploadHeadImageCompleted, record);
}

IHrService::Handle HrServiceClient::BeginUploadHeadImage(const Text& personId, Text imageData,
                                                         const Callback& callback,
                                                         const std::any& asyncState) {
    // The image goes on by move, while the id is passed by reference.
    return Channel()->BeginUploadHeadImage(personId, std::move(imageData), callback, asyncState);
}

bool HrServiceClient::EndUploadHeadImage(const Handle& result) {
    return Channel()->EndUploadHeadImage(result);
}

// GetHeadImage

void HrServiceClient::GetHeadImageAsync(const Text& personId) {
    // Leaves the user state empty, so the event alone does not tell whose image has arrived.
    GetHeadImageAsync(personId, std::any());
}

void HrServiceClient::GetHeadImageAsync(const Text& personId, std::any userState) {
    // Uses slot 11, the last of the numbered ones; a further operation needs a number that neither
    // these nor OpenSlot and CloseSlot use.
    Start(11, &HrServiceClient::OnBeginGetHeadImage, &HrServiceClient::OnEndGetHeadImage,
          &HrServiceClient::OnGetHeadImageCompleted, ObjectArray{platform::MakeSoapValue(personId)},
          std::move(userState));
}

IHrService::Handle HrServiceClient::OnBeginGetHeadImage(const std::optional<ObjectArray>& in,
                                                        const Callback& cb, const std::any& s) {
    return AsContract().BeginGetHeadImage(At(in, 0), cb, s);
}

// An absent image is still boxed, so the array has one element whether or not there is a text.
ObjectArray HrServiceClient::OnEndGetHeadImage(const Handle& result) {
    return ObjectArray{platform::MakeSoapValue(AsContract().EndGetHeadImage(result))};
}

void HrServiceClient::OnGetHeadImageCompleted(const InvokeAsyncCompletedEventArgs& record) {
    Raise(GetHeadImageCompleted, record);
}

// Whoever calls this has to finish with EndGetHeadImage; GetHeadImageCompleted is not raised.
IHrService::Handle HrServiceClient::BeginGetHeadImage(const Text& personId, const Callback& callback,
                                                      const std::any& asyncState) {
    return Channel()->BeginGetHeadImage(personId, callback, asyncState);
}

Text HrServiceClient::EndGetHeadImage(const Handle& result) {
    return Channel()->EndGetHeadImage(result);
}

// Open

void HrServiceClient::OpenAsync() {
    OpenAsync(std::any());
}

void HrServiceClient::OpenAsync(std::any userState) {
    // Opening the client runs through the same machinery as a service operation, but in a named
    // slot and without arguments.
    Start(OpenSlot, &HrServiceClient::OnBeginOpen, &HrServiceClient::OnEndOpen,
          &HrServiceClient::OnOpenCompleted, std::nullopt, std::move(userState));
}

IHrService::Handle HrServiceClient::OnBeginOpen(const std::optional<ObjectArray>&, const Callback& cb,
                                                const std::any& s) {
    // Calls the client's own BeginOpen and not the service contract, because opening is not an
    // operation of the remote service.
    return BeginOpen(cb, s);
}

ObjectArray HrServiceClient::OnEndOpen(const Handle& result) {
    // Has to run although it yields nothing, since it completes what BeginOpen started.
    EndOpen(result);
    return {};
}

// A failed opening is reported here as well, through the error in the record.
void HrServiceClient::OnOpenCompleted(const InvokeAsyncCompletedEventArgs& record) {
    Raise(OpenCompleted, record);
}

// Close

void HrServiceClient::CloseAsync() {
    CloseAsync(std::any());
}

void HrServiceClient::CloseAsync(std::any userState) {
    // Closing has a slot separate from opening; with a shared one, CloseAsync after OpenAsync
    // would open again.
    Start(CloseSlot, &HrServiceClient::OnBeginClose, &HrServiceClient::OnEndClose,
          &HrServiceClient::OnCloseCompleted, std::nullopt, std::move(userState));
}

IHrService::Handle HrServiceClient::OnBeginClose(const std::optional<ObjectArray>&, const Callback& cb,
                                                 const std::any& s) {
    // The ignored array is std::nullopt, so reading from it would be undefined.
    return BeginClose(cb, s);
}

ObjectArray HrServiceClient::OnEndClose(const Handle& result) {
    EndClose(result);
    // The empty array matches the event, which brings only error, cancelled flag and user state.
    return {};
}

void HrServiceClient::OnCloseCompleted(const InvokeAsyncCompletedEventArgs& record) {
    Raise(CloseCompleted, record);
}

}  // namespace hr
