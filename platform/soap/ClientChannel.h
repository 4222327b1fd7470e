#pragma once

#include <any>
#include <memory>
#include <string>

#include "platform/soap/AsyncDelegates.h"
#include "platform/soap/BasicHttpBinding.h"
#include "platform/soap/CommunicationObject.h"
#include "platform/soap/ContractDescription.h"
#include "platform/soap/EndpointAddress.h"
#include "platform/soap/HttpCookieContainerManager.h"
#include "platform/soap/SoapEngine.h"

namespace platform {

class ClientBaseCore;

// The channel of a client: turns an operation name and its arguments into one exchange.
// Typed channels derive from ChannelBase<TContract>.
class ClientChannel {
  public:
    explicit ClientChannel(ClientBaseCore& client);
    virtual ~ClientChannel() = default;
    ClientChannel(const ClientChannel&) = delete;
    ClientChannel& operator=(const ClientChannel&) = delete;

    const EndpointAddress& RemoteAddress() const { return endpoint_; }
    // The binding's cookie manager; none unless the binding allows cookies.
    std::shared_ptr<HttpCookieContainerManager> CookieContainerManager() const { return cookieManager_; }

  protected:
    const std::shared_ptr<const ContractDescription>& Description() const { return contract_; }
    // The wire name of the operation at this index of the contract.
    const std::string& OperationName(std::size_t index) const {
        return contract_->Operations().at(index).Name;
    }

    // Sends the request; callback runs on a worker when the exchange has ended. A call that
    // cannot be sent (closed client, unusable address) completes with its error all the same.
    // The arguments are handed over: their texts go into the request, not copies of them.
    std::shared_ptr<IAsyncResult> BeginInvoke(const std::string& operation, ObjectArray args,
                                              const AsyncCallback& callback, const std::any& state);
    // Waits for the exchange and returns its result (absent for an operation without one),
    // or throws its failure. outs receives nothing: the operations have no out-parameters.
    SoapValue EndInvoke(const std::string& operation, ObjectArray& outs,
                        const std::shared_ptr<IAsyncResult>& result);

  private:
    void FailLater(const std::shared_ptr<class AsyncResult>& result, std::exception_ptr error);

    std::shared_ptr<const ContractDescription> contract_;
    EndpointAddress endpoint_;
    BasicHttpBinding binding_;
    std::shared_ptr<SoapEngine> engine_;
    std::shared_ptr<HttpCookieContainerManager> cookieManager_;
    std::shared_ptr<CommunicationObject> communication_;
};

// A typed channel implements its contract by calling BeginInvoke and EndInvoke.
template <typename TContract>
class ChannelBase : public ClientChannel, public TContract {
  protected:
    explicit ChannelBase(ClientBaseCore& client) : ClientChannel(client) {}
};

}  // namespace platform
