/*
 * Turns an operation name and its arguments into an HTTP request, submits it to the engine and
 * completes the returned handle with the decoded reply. Calls that cannot be sent get a handle
 * too, failed through FailLater, so callers find those errors in EndInvoke. The channel shares the
 * client's communication object, which counts its calls and refuses new ones after a close.
 */
#include "platform/soap/ClientChannel.h"

#include "platform/soap/AsyncResult.h"
#include "platform/soap/ClientBaseCore.h"
#include "platform/soap/CommunicationException.h"
#include "platform/soap/SoapCall.h"

namespace platform {

// Copies or shares the client's parts but keeps no reference to the client itself, so a submitted
// exchange does not depend on the client still existing.
ClientChannel::ClientChannel(ClientBaseCore& client)
    : contract_(client.Description()),
      endpoint_(client.Endpoint()),
      binding_(client.Binding()),
      engine_(client.Engine()),
      cookieManager_(client.CookieManager()),
      communication_(client.Communication()) {}

void ClientChannel::FailLater(const std::shared_ptr<AsyncResult>& result, std::exception_ptr error) {
    SoapCall::Failed(result->Operation(), error);
    if (engine_ && !engine_->IsShutDown()) {
        engine_->Post([result, error] { result->Complete(std::monostate{}, error, false); });
    } else {
        result->Complete(std::monostate{}, error, true);
    }
}

std::shared_ptr<IAsyncResult> ClientChannel::BeginInvoke(const std::string& operation, ObjectArray args,
                                                         const AsyncCallback& callback,
                                                         const std::any& state) {
    const OperationDescription& op = contract_->Operation(operation);
    auto result = std::make_shared<AsyncResult>(this, operation, callback, state);

    if (!endpoint_.IsHttp()) {
        FailLater(result, SoapCall::InvalidAddressError(endpoint_.Uri()));
        return result;
    }
    if (!engine_ || engine_->IsShutDown()) {
        FailLater(result, std::make_exception_ptr(CommunicationException(
                              CommunicationErrorKind::Aborted, "The service facility is not running")));
        return result;
    }
    SoapCallLimits limits{binding_.OpenTimeout(), binding_.SendTimeout(), binding_.MaxReceivedMessageSize()};
    HttpRequest request =
        SoapCall::MakeRequest(endpoint_.Uri(), contract_->Namespace(), op, std::move(args), limits,
                              cookieManager_ ? cookieManager_->CookieContainer() : nullptr);
    // Entered only after the request has been built: if MakeRequest throws, no call has been
    // counted and no Leave is owed.
    if (!communication_->TryEnter()) {
        FailLater(result, std::make_exception_ptr(CommunicationException(CommunicationErrorKind::Closed,
                                                                         "The client has been closed")));
        return result;
    }
    // The lambda refers to op inside the contract, so it also holds the contract to keep that
    // reference valid until the reply arrives.
    engine_->Submit(std::move(request), [result, contract = contract_, &op,
                                         communication = communication_](HttpResponse response) {
        SoapValue value;
        std::exception_ptr error;
        try {
            value = SoapCall::ReadResponse(contract->Namespace(), op, std::move(response));
        } catch (...) {
            error = std::current_exception();
        }
        // Leaves before completing, so a callback that closes the client and waits for it is not
        // held up by its own call.
        communication->Leave();
        result->Complete(std::move(value), std::move(error), false);
    });
    return result;
}

SoapValue ClientChannel::EndInvoke(const std::string& operation, ObjectArray& outs,
                                   const std::shared_ptr<IAsyncResult>& result) {
    auto handle = CheckHandle(result, this, operation);
    // Cleared only once the handle has been accepted; a foreign handle throws and leaves outs as
    // it was.
    outs.clear();
    return handle->End();
}

}  // namespace platform
