/*
 * Declares a SOAP client with a synchronous, a begin/end and an event-based form for each of three
 * directory operations, all taking two texts and giving one. The private Operation values tie the
 * parts together: they index both the contract's operation list, for the wire name, and the cached
 * completion callbacks. A finished event-based call passes through the matching On method and
 * Raise to the public event, where subscribers read the reply from the arguments' Result.
 */
#pragma once

#include <any>
#include <array>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/Event.h"
#include "platform/soap/InvokeAsyncCompletedEventArgs.h"
#include "platform/soap/SoapHttpClientProtocol.h"
#include "service/DirectoryOperation1CompletedEventArgs.h"
#include "service/DirectoryOperation2CompletedEventArgs.h"
#include "service/GetServiceInfoCompletedEventArgs.h"
#include "service/IHrService.h"

namespace hr {

// Declared ahead because the handler types below name the client before its definition.
class ServiceDirectoryClient;

using DirectoryOperation1CompletedEventHandler =
    std::function<void(ServiceDirectoryClient&, const DirectoryOperation1CompletedEventArgs&)>;
using DirectoryOperation2CompletedEventHandler =
    std::function<void(ServiceDirectoryClient&, const DirectoryOperation2CompletedEventArgs&)>;
using GetServiceInfoCompletedEventHandler =
    std::function<void(ServiceDirectoryClient&, const GetServiceInfoCompletedEventArgs&)>;

// The client of the directory service, which turns a service code into the company's
// endpoints. The synchronous forms run on the calling thread and are bounded by Timeout
// (20 s); the begin/end and event-based forms need the client held by a std::shared_ptr.
class ServiceDirectoryClient : public platform::SoapHttpClientProtocol {
  public:
    // Url is the directory address of the wire tables.
    ServiceDirectoryClient();
    // For an address other than the one in the wire tables; the operation names still come from
    // the directory contract.
    explicit ServiceDirectoryClient(const std::string& url);

    // Raised for calls made with DirectoryOperation1Async, failed ones included; the failure is
    // thrown when the subscriber reads Result.
    platform::Event<ServiceDirectoryClient&, const DirectoryOperation1CompletedEventArgs&>
        DirectoryOperation1Completed;
    platform::Event<ServiceDirectoryClient&, const DirectoryOperation2CompletedEventArgs&>
        DirectoryOperation2Completed;
    // Result of the arguments is the same JSON text that the synchronous GetServiceInfo returns.
    platform::Event<ServiceDirectoryClient&, const GetServiceInfoCompletedEventArgs&> GetServiceInfoCompleted;

    // Waits for the reply and returns it; a failed call throws here rather than through the event.
    Text DirectoryOperation1(const Text& arg1, const Text& arg2);
    std::shared_ptr<platform::IAsyncResult> BeginDirectoryOperation1(const Text& arg1, const Text& arg2,
                                                                     const platform::AsyncCallback& callback,
                                                                     const std::any& asyncState);
    // Pass the handle returned by the matching Begin method; a failure of the call belongs to this
    // step.
    Text EndDirectoryOperation1(const std::shared_ptr<platform::IAsyncResult>& asyncResult);
    void DirectoryOperation1Async(const Text& arg1, const Text& arg2);
    // The userState is handed back in the event's arguments, which lets a subscriber match a reply
    // to its call.
    void DirectoryOperation1Async(const Text& arg1, const Text& arg2, std::any userState);

    Text DirectoryOperation2(const Text& arg1, const Text& arg2);
    std::shared_ptr<platform::IAsyncResult> BeginDirectoryOperation2(const Text& arg1, const Text& arg2,
                                                                     const platform::AsyncCallback& callback,
                                                                     const std::any& asyncState);
    Text EndDirectoryOperation2(const std::shared_ptr<platform::IAsyncResult>& asyncResult);
    void DirectoryOperation2Async(const Text& arg1, const Text& arg2);
    void DirectoryOperation2Async(const Text& arg1, const Text& arg2, std::any userState);

    // JSON of a list of ServiceInfo; the empty text when the directory has nothing for the code.
    Text GetServiceInfo(const Text& serviceCode, const Text& requestTag);
    // The callback and asyncState go to the base class unchanged; collect the reply with
    // EndGetServiceInfo.
    std::shared_ptr<platform::IAsyncResult> BeginGetServiceInfo(const Text& serviceCode,
                                                                const Text& requestTag,
                                                                const platform::AsyncCallback& callback,
                                                                const std::any& asyncState);
    Text EndGetServiceInfo(const std::shared_ptr<platform::IAsyncResult>& asyncResult);
    // Same as the form below with an empty userState.
    void GetServiceInfoAsync(const Text& serviceCode, const Text& requestTag);
    void GetServiceInfoAsync(const Text& serviceCode, const Text& requestTag, std::any userState);

  private:
    // The order must match the directory operations in WireNames.cpp, since the values serve as
    // indexes there: Operation1 is 0, Operation2 is 1 and ServiceInfo is 2. Reordering one list
    // alone would send calls under another operation's name. Within this class the enumerator
    // ServiceInfo hides the record struct.
    enum Operation : std::size_t { Operation1, Operation2, ServiceInfo };
    const std::string& Name(Operation operation) const;
    Text InvokeText(Operation operation, const Text& arg1, const Text& arg2);
    // Defined in the .cpp file, which is enough because it is private and used only there.
    template <typename TArgs>
    void Raise(platform::Event<ServiceDirectoryClient&, const TArgs&>& event,
               const platform::InvokeAsyncCompletedEventArgs& record);

    void OnDirectoryOperation1OperationCompleted(const platform::InvokeAsyncCompletedEventArgs& record);
    void OnDirectoryOperation2OperationCompleted(const platform::InvokeAsyncCompletedEventArgs& record);
    void OnGetServiceInfoOperationCompleted(const platform::InvokeAsyncCompletedEventArgs& record);

    // The flag guards the building of the callback beside it. A std::once_flag can be neither
    // copied nor moved, so the client cannot be either.
    struct CachedCallback {
        std::once_flag once;
        platform::OperationCompletedCallback callback;
    };
    // One slot for each Operation value; a fourth operation needs a larger array as well.
    std::array<CachedCallback, 3> cached_;
    // Shared and read-only; it owns the strings that Name returns by reference.
    std::shared_ptr<const platform::ContractDescription> contract_;
};

}  // namespace hr
