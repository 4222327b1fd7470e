#pragma once

#include <any>
#include <memory>
#include <optional>

#include "platform/soap/AsyncDelegates.h"
#include "platform/soap/BasicHttpBinding.h"
#include "platform/soap/CommunicationObject.h"
#include "platform/soap/ContractDescription.h"
#include "platform/soap/EndpointAddress.h"
#include "platform/soap/HttpCookieContainerManager.h"
#include "platform/soap/SoapEngine.h"

namespace platform {

class ClientChannel;

// The untyped part of a client: binding, endpoint, open/close, and the event-based call.
// Clients are held by std::shared_ptr: a call in flight keeps its client alive until its
// completion has run.
class ClientBaseCore : public std::enable_shared_from_this<ClientBaseCore> {
  public:
    virtual ~ClientBaseCore() = default;
    ClientBaseCore(const ClientBaseCore&) = delete;
    ClientBaseCore& operator=(const ClientBaseCore&) = delete;

    const BasicHttpBinding& Binding() const { return binding_; }
    const EndpointAddress& Endpoint() const { return endpoint_; }
    const std::shared_ptr<const ContractDescription>& Description() const { return contract_; }
    const std::shared_ptr<SoapEngine>& Engine() const { return engine_; }
    const std::shared_ptr<HttpCookieContainerManager>& CookieManager() const { return cookieManager_; }
    const std::shared_ptr<CommunicationObject>& Communication() const { return communication_; }
    CommunicationState State() const { return communication_->State(); }

    // The channel the typed client made (made on first use).
    virtual ClientChannel& InnerChannel() = 0;

    // The client as a communication object. Opening only changes the state (the first call
    // opens implicitly); closing completes once the calls in flight have ended, and later
    // calls fail with Closed. Completions run on a worker.
    std::shared_ptr<IAsyncResult> BeginOpen(const AsyncCallback& callback, const std::any& state);
    void EndOpen(const std::shared_ptr<IAsyncResult>& result);
    std::shared_ptr<IAsyncResult> BeginClose(const AsyncCallback& callback, const std::any& state);
    void EndClose(const std::shared_ptr<IAsyncResult>& result);
    void Abort();

  protected:
    ClientBaseCore(std::shared_ptr<const ContractDescription> contract, BasicHttpBinding binding,
                   EndpointAddress endpoint);

    // The event-based call: runs begin with the arguments; when the exchange ends, runs end
    // and then completed with the completion record, on a worker. The start call returns at
    // once; a failure of begin or end becomes the record's error. Needs the client to be held
    // by a std::shared_ptr (throws std::bad_weak_ptr otherwise).
    void InvokeAsync(const BeginOperationDelegate& begin, std::optional<ObjectArray> inValues,
                     const EndOperationDelegate& end, const OperationCompletedCallback& completed,
                     std::any userState);

  private:
    void Post(std::function<void()> step);

    std::shared_ptr<const ContractDescription> contract_;
    BasicHttpBinding binding_;
    EndpointAddress endpoint_;
    std::shared_ptr<SoapEngine> engine_;
    std::shared_ptr<HttpCookieContainerManager> cookieManager_;
    std::shared_ptr<CommunicationObject> communication_ = std::make_shared<CommunicationObject>();
};

}  // namespace platform
