/*
 * Defines a three-operation SOAP contract and the client classes that call it in the
 * generated-proxy style. TestServiceClient turns an event-based call into begin, end and
 * completion steps for InvokeAsync. The begin and end steps go through the channel, which forwards
 * to the base class by operation name, and the completion step raises the matching event. The
 * operation names and argument order used by the channel have to agree with those in Contract().
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Event.h"
#include "platform/soap/AsyncCompletedEventArgs.h"
#include "platform/soap/ClientBase.h"
#include "platform/soap/InvokeAsyncCompletedEventArgs.h"

namespace soaptest {

inline constexpr const char* Ns = "http://example.test/svc/";

// A small contract for exercising the facility: a text, a boolean and an empty operation.
class ITestService {
  public:
    virtual ~ITestService() = default;
    // Built on the first call and shared from then on. Initialising a function-local static is
    // thread-safe, and the description is const, so clients on several threads can hold the same
    // one.
    static std::shared_ptr<const platform::ContractDescription> Contract() {
        using platform::ContractDescription;
        using platform::SoapResultKind;
        // Each operation lists its name, its SOAP action, its parameter names in call order and
        // the kind of its result. Arguments are later passed without names, so changing the order
        // here changes which element a value lands in.
        static auto contract = std::make_shared<const ContractDescription>(
            Ns,
            std::vector<platform::OperationDescription>{
                ContractDescription::Wrapped("Echo", std::string(Ns) + "ITestService/Echo",
                                             {"first", "second"}, SoapResultKind::Text),
                ContractDescription::Wrapped("Flag", std::string(Ns) + "ITestService/Flag", {"value"},
                                             SoapResultKind::Boolean),
                ContractDescription::Wrapped("Ping", std::string(Ns) + "ITestService/Ping", {},
                                             SoapResultKind::None)},
            "http://127.0.0.1:1/none");
        return contract;
    }
    virtual std::shared_ptr<platform::IAsyncResult> BeginEcho(const platform::SoapValue& first,
                                                              const platform::SoapValue& second,
                                                              const platform::AsyncCallback& callback,
                                                              const std::any& state) = 0;
    // Optional, so that a nil result can be told from an empty text.
    virtual std::optional<std::string> EndEcho(const std::shared_ptr<platform::IAsyncResult>& result) = 0;
    virtual std::shared_ptr<platform::IAsyncResult> BeginFlag(const platform::SoapValue& value,
                                                              const platform::AsyncCallback& callback,
                                                              const std::any& state) = 0;
    virtual bool EndFlag(const std::shared_ptr<platform::IAsyncResult>& result) = 0;
    virtual std::shared_ptr<platform::IAsyncResult> BeginPing(const platform::AsyncCallback& callback,
                                                              const std::any& state) = 0;
    virtual void EndPing(const std::shared_ptr<platform::IAsyncResult>& result) = 0;
};

// Maps the typed interface onto the by-name calls of ChannelBase. The strings are not checked by
// the compiler: one that differs from the contract shows up only when a call is made.
class TestServiceChannel : public platform::ChannelBase<ITestService> {
  public:
    explicit TestServiceChannel(platform::ClientBaseCore& client) : ChannelBase(client) {}
    std::shared_ptr<platform::IAsyncResult> BeginEcho(const platform::SoapValue& first,
                                                      const platform::SoapValue& second,
                                                      const platform::AsyncCallback& callback,
                                                      const std::any& state) override {
        // The braces pack the arguments in contract order, so first becomes element 0 and second
        // element 1.
        return BeginInvoke("Echo", {first, second}, callback, state);
    }
    std::optional<std::string> EndEcho(const std::shared_ptr<platform::IAsyncResult>& result) override {
        // EndInvoke asks for an array for output values. These operations use only the returned
        // value, so the array is dropped.
        platform::ObjectArray outs;
        return platform::SoapValueAsText(EndInvoke("Echo", outs, result));
    }
    std::shared_ptr<platform::IAsyncResult> BeginFlag(const platform::SoapValue& value,
                                                      const platform::AsyncCallback& callback,
                                                      const std::any& state) override {
        return BeginInvoke("Flag", {value}, callback, state);
    }
    bool EndFlag(const std::shared_ptr<platform::IAsyncResult>& result) override {
        platform::ObjectArray outs;
        // Flag returns a plain bool, unlike Echo, so a missing value has no representation of its
        // own here.
        return platform::SoapValueAsBoolean(EndInvoke("Flag", outs, result));
    }
    std::shared_ptr<platform::IAsyncResult> BeginPing(const platform::AsyncCallback& callback,
                                                      const std::any& state) override {
        return BeginInvoke("Ping", {}, callback, state);
    }
    void EndPing(const std::shared_ptr<platform::IAsyncResult>& result) override {
        platform::ObjectArray outs;
        // Ping has no result to convert, but the call is still ended with the handle that
        // BeginPing gave out.
        EndInvoke("Ping", outs, result);
    }
};

// Event-based client over the contract, as a generated client would be.
class TestServiceClient : public platform::ClientBase<ITestService> {
  public:
    using Completed = platform::Event<TestServiceClient&, const platform::InvokeAsyncCompletedEventArgs&>;

    TestServiceClient(const platform::BasicHttpBinding& binding, const platform::EndpointAddress& address)
        : ClientBase(binding, address) {}
    explicit TestServiceClient(const platform::EndpointAddress& address) : ClientBase(address) {}
    TestServiceClient() = default;

    // One event serves every call of its operation. Handlers that follow several calls at once
    // tell them apart by the state passed to the Async method, which comes back in the event
    // arguments.
    Completed EchoCompleted;
    Completed FlagCompleted;

    // Returns nothing; the outcome comes through EchoCompleted. For EchoAsync("a", "b") the array
    // holds "a" at 0 and "b" at 1, and the begin step unpacks them in that order.
    void EchoAsync(const platform::SoapValue& first, const platform::SoapValue& second, std::any state = {}) {
        // The steps run later and hold this as a plain pointer, which does not keep the client
        // alive. The client must therefore outlive the call.
        InvokeAsync(
            [this](const std::optional<platform::ObjectArray>& in, const platform::AsyncCallback& cb,
                   const std::any& s) { return Channel()->BeginEcho((*in)[0], (*in)[1], cb, s); },
            platform::ObjectArray{first, second},
            [this](const std::shared_ptr<platform::IAsyncResult>& r) {
                // Results are handed on as an array, so the optional text is turned into a SOAP
                // value and becomes its only element.
                return platform::ObjectArray{platform::MakeSoapValue(Channel()->EndEcho(r))};
            },
            [this](const platform::InvokeAsyncCompletedEventArgs& e) { EchoCompleted.Raise(*this, e); },
            std::move(state));
    }
    // Follows the same path as EchoAsync with one argument, and ends by raising FlagCompleted
    // instead.
    void FlagAsync(const platform::SoapValue& value, std::any state = {}) {
        InvokeAsync(
            [this](const std::optional<platform::ObjectArray>& in, const platform::AsyncCallback& cb,
                   const std::any& s) { return Channel()->BeginFlag((*in)[0], cb, s); },
            platform::ObjectArray{value},
            [this](const std::shared_ptr<platform::IAsyncResult>& r) {
                // The bool is stored as it is, so handlers find a boolean, not a text, at index 0.
                return platform::ObjectArray{Channel()->EndFlag(r)};
            },
            [this](const platform::InvokeAsyncCompletedEventArgs& e) { FlagCompleted.Raise(*this, e); },
            std::move(state));
    }
    using ClientBaseCore::InvokeAsync;

  protected:
    // Supplies the channel that Channel() gives to the begin and end steps. It is built on this
    // client and returned as the interface, so callers do not depend on the concrete class.
    std::shared_ptr<ITestService> CreateChannel() override {
        return std::make_shared<TestServiceChannel>(*this);
    }
};

}  // namespace soaptest
