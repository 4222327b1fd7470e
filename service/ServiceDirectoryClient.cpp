/*
 * Calls the three operations of the directory contract in three ways: synchronously, through a
 * begin/end pair, and with a completion event. Each form takes the operation's wire name from the
 * contract, sends its two arguments as SOAP values and reads the first result as text. In the
 * event form the base class is given a callback, built once for each operation, that passes the
 * finished record through the operation's On method to Raise, which turns it into typed arguments
 * for the subscribers.
 */
#include "service/ServiceDirectoryClient.h"

#include "service/WireNames.h"

namespace hr {
namespace {
using platform::InvokeAsyncCompletedEventArgs;
using platform::ObjectArray;
}  // namespace

// The address is read from the wire tables once, here. A later SetDirectoryServiceAddress affects
// clients made after it, not this one.
ServiceDirectoryClient::ServiceDirectoryClient()
    : ServiceDirectoryClient(WireNames::Current().DirectoryServiceAddress()) {}

ServiceDirectoryClient::ServiceDirectoryClient(const std::string& url)
    : SoapHttpClientProtocol(WireNames::Current().DirectoryContract()),
      contract_(WireNames::Current().DirectoryContract()) {
    // The contract was built with the address the wire tables had at that time, and
    // SetDirectoryServiceAddress does not change it, so the url is set separately.
    SetUrl(url);
}

// The enum value is the index into the contract's operation list: ServiceInfo is 2 and gives the
// third entry, GetServiceInfo unless the deployment renames it. The reference stays valid because
// contract_ keeps the contract alive.
const std::string& ServiceDirectoryClient::Name(Operation operation) const {
    return contract_->Operations().at(operation).Name;
}

Text ServiceDirectoryClient::InvokeText(Operation operation, const Text& arg1, const Text& arg2) {
    auto results =
        Invoke(Name(operation), ObjectArray{platform::MakeSoapValue(arg1), platform::MakeSoapValue(arg2)});
    // at() makes an empty result array throw instead of being read past its end.
    return platform::SoapValueAsText(results.at(0));
}

// Does not throw the call's failure: it travels inside the arguments and surfaces when a
// subscriber asks for Result, which checks it before touching the results array. TArgs is deduced
// from the event, so each arguments class must accept these four values in this order.
template <typename TArgs>
void ServiceDirectoryClient::Raise(platform::Event<ServiceDirectoryClient&, const TArgs&>& event,
                                   const InvokeAsyncCompletedEventArgs& record) {
    // With nobody listening the arguments are not built, and a failure in the record is not
    // reported from here.
    if (!event.HasSubscribers()) return;
    TArgs args(record.Results(), record.Error(), record.Cancelled(), record.UserState());
    event.Raise(*this, args);
}

// DirectoryOperation1

Text ServiceDirectoryClient::DirectoryOperation1(const Text& arg1, const Text& arg2) {
    return InvokeText(Operation1, arg1, arg2);
}

// The returned handle is what EndDirectoryOperation1 needs to collect the text.
std::shared_ptr<platform::IAsyncResult> ServiceDirectoryClient::BeginDirectoryOperation1(
    const Text& arg1, const Text& arg2, const platform::AsyncCallback& callback, const std::any& asyncState) {
    return BeginInvoke(Name(Operation1), {platform::MakeSoapValue(arg1), platform::MakeSoapValue(arg2)},
                       callback, asyncState);
}

// Takes the handle from BeginDirectoryOperation1. EndInvoke gives the results array, whose first
// value is the reply.
Text ServiceDirectoryClient::EndDirectoryOperation1(
    const std::shared_ptr<platform::IAsyncResult>& asyncResult) {
    return platform::SoapValueAsText(EndInvoke(asyncResult).at(0));
}

void ServiceDirectoryClient::DirectoryOperation1Async(const Text& arg1, const Text& arg2) {
    DirectoryOperation1Async(arg1, arg2, std::any());
}

// Hands over the call and reports through DirectoryOperation1Completed; userState goes along so
// that a subscriber can tell which call has finished.
void ServiceDirectoryClient::DirectoryOperation1Async(const Text& arg1, const Text& arg2,
                                                      std::any userState) {
    auto& cached = cached_[Operation1];
    // Several threads may make the first call together; call_once lets one of them build the
    // callback while the others wait. After that it is only read, so it needs no lock.
    std::call_once(cached.once, [&] {
        // Captures the bare this, so the callback by itself does not keep the client alive.
        cached.callback = [this](const InvokeAsyncCompletedEventArgs& r) {
            OnDirectoryOperation1OperationCompleted(r);
        };
    });
    InvokeAsync(Name(Operation1), {platform::MakeSoapValue(arg1), platform::MakeSoapValue(arg2)},
                cached.callback, userState);
}

// Choosing the event here also chooses the arguments type that Raise builds.
void ServiceDirectoryClient::OnDirectoryOperation1OperationCompleted(
    const InvokeAsyncCompletedEventArgs& record) {
    Raise(DirectoryOperation1Completed, record);
}

// DirectoryOperation2

Text ServiceDirectoryClient::DirectoryOperation2(const Text& arg1, const Text& arg2) {
    return InvokeText(Operation2, arg1, arg2);
}

std::shared_ptr<platform::IAsyncResult> ServiceDirectoryClient::BeginDirectoryOperation2(
    const Text& arg1, const Text& arg2, const platform::AsyncCallback& callback, const std::any& asyncState) {
    return BeginInvoke(Name(Operation2), {platform::MakeSoapValue(arg1), platform::MakeSoapValue(arg2)},
                       callback, asyncState);
}

Text ServiceDirectoryClient::EndDirectoryOperation2(
    const std::shared_ptr<platform::IAsyncResult>& asyncResult) {
    return platform::SoapValueAsText(EndInvoke(asyncResult).at(0));
}

void ServiceDirectoryClient::DirectoryOperation2Async(const Text& arg1, const Text& arg2) {
    DirectoryOperation2Async(arg1, arg2, std::any());
}

void ServiceDirectoryClient::DirectoryOperation2Async(const Text& arg1, const Text& arg2,
                                                      std::any userState) {
    // Operation2 has its own slot and flag, so its first call is independent of the other
    // operations' first calls.
    auto& cached = cached_[Operation2];
    std::call_once(cached.once, [&] {
        cached.callback = [this](const InvokeAsyncCompletedEventArgs& r) {
            OnDirectoryOperation2OperationCompleted(r);
        };
    });
    InvokeAsync(Name(Operation2), {platform::MakeSoapValue(arg1), platform::MakeSoapValue(arg2)},
                cached.callback, userState);
}

void ServiceDirectoryClient::OnDirectoryOperation2OperationCompleted(
    const InvokeAsyncCompletedEventArgs& record) {
    Raise(DirectoryOperation2Completed, record);
}

// GetServiceInfo

Text ServiceDirectoryClient::GetServiceInfo(const Text& serviceCode, const Text& requestTag) {
    // Inside the class ServiceInfo is the enumerator, not the record struct of the same name.
    return InvokeText(ServiceInfo, serviceCode, requestTag);
}

std::shared_ptr<platform::IAsyncResult> ServiceDirectoryClient::BeginGetServiceInfo(
    const Text& serviceCode, const Text& requestTag, const platform::AsyncCallback& callback,
    const std::any& asyncState) {
    return BeginInvoke(Name(ServiceInfo),
                       {platform::MakeSoapValue(serviceCode), platform::MakeSoapValue(requestTag)}, callback,
                       asyncState);
}

Text ServiceDirectoryClient::EndGetServiceInfo(const std::shared_ptr<platform::IAsyncResult>& asyncResult) {
    return platform::SoapValueAsText(EndInvoke(asyncResult).at(0));
}

void ServiceDirectoryClient::GetServiceInfoAsync(const Text& serviceCode, const Text& requestTag) {
    GetServiceInfoAsync(serviceCode, requestTag, std::any());
}

void ServiceDirectoryClient::GetServiceInfoAsync(const Text& serviceCode, const Text& requestTag,
                                                 std::any userState) {
    auto& cached = cached_[ServiceInfo];
    std::call_once(cached.once, [&] {
        // Runs when the call has completed and leads to GetServiceInfoCompleted.
        cached.callback = [this](const InvokeAsyncCompletedEventArgs& r) {
            OnGetServiceInfoOperationCompleted(r);
        };
    });
    InvokeAsync(Name(ServiceInfo),
                {platform::MakeSoapValue(serviceCode), platform::MakeSoapValue(requestTag)}, cached.callback,
                userState);
}

void ServiceDirectoryClient::OnGetServiceInfoOperationCompleted(const InvokeAsyncCompletedEventArgs& record) {
    Raise(GetServiceInfoCompleted, record);
}

}  // namespace hr
