#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/soap/ClientBaseCore.h"
#include "platform/soap/ClientChannel.h"

namespace platform {

// The generic client base over a contract. TContract provides its wire description with a
// static Contract(); the typed client makes its channel in CreateChannel.
template <typename TContract>
class ClientBase : public ClientBaseCore {
  public:
    // The typed channel, made once by CreateChannel on first use (from any thread).
    std::shared_ptr<TContract> Channel() {
        std::call_once(channelOnce_, [this] {
            channel_ = CreateChannel();
            inner_ = dynamic_cast<ClientChannel*>(channel_.get());
        });
        return channel_;
    }

    ClientChannel& InnerChannel() override {
        Channel();
        return *inner_;
    }

  protected:
    // Default binding, the contract's default address.
    ClientBase() : ClientBase(BasicHttpBinding(), EndpointAddress(TContract::Contract()->DefaultAddress())) {}
    explicit ClientBase(const EndpointAddress& remoteAddress)
        : ClientBase(BasicHttpBinding(), remoteAddress) {}
    ClientBase(const BasicHttpBinding& binding, const EndpointAddress& remoteAddress)
        : ClientBaseCore(TContract::Contract(), binding, remoteAddress) {}
    ClientBase(const BasicHttpBinding& binding, const std::string& remoteAddress)
        : ClientBase(binding, EndpointAddress(remoteAddress)) {}
    // A contract described otherwise than by TContract::Contract() (other wire names).
    ClientBase(std::shared_ptr<const ContractDescription> contract, const EndpointAddress& remoteAddress)
        : ClientBaseCore(std::move(contract), BasicHttpBinding(), remoteAddress) {}

    // Must return a channel deriving from ChannelBase<TContract>.
    virtual std::shared_ptr<TContract> CreateChannel() = 0;

  private:
    std::once_flag channelOnce_;
    std::shared_ptr<TContract> channel_;
    ClientChannel* inner_ = nullptr;
};

}  // namespace platform
