/*
 * Carries one operation from its arguments to its result over a curl easy handle. MakeRequest
 * builds the request, Perform or another transport runs it, and ReadResponse turns the
 * HttpResponse into a value or an exception. Both ends write the console line before they rethrow,
 * so callers use Failed just for errors that arise outside them.
 */
#include "platform/soap/SoapCall.h"

#include <curl/curl.h>

#include "platform/soap/CommunicationException.h"
#include "platform/soap/ServiceCallLog.h"
#include "platform/soap/SoapEnvelope.h"

namespace platform {

HttpRequest SoapCall::MakeRequest(const std::string& url, const std::string& ns,
                                  const OperationDescription& op, ObjectArray arguments,
                                  const SoapCallLimits& limits, std::shared_ptr<CookieContainer> cookies) {
    HttpRequest request;
    request.Operation = op.Name;
    request.Url = url;
    request.SoapAction = op.Action;
    try {
        request.Body = SoapEnvelope::BuildRequestParts(ns, op, std::move(arguments));
    } catch (...) {
        ServiceCallLog::Failed(op.Name, std::current_exception());
        throw;
    }
    request.ConnectTimeout = limits.ConnectTimeout;
    request.TotalTimeout = limits.TotalTimeout;
    request.MaxReplySize = limits.MaxReplySize;
    request.Cookies = std::move(cookies);
    return request;
}

SoapValue SoapCall::ReadResponse(const std::string& ns, const OperationDescription& op,
                                 HttpResponse response) {
    try {
        // A transport failure leaves no reply to read, so it goes straight to the outer handler,
        // which logs it.
        if (response.Error) std::rethrow_exception(response.Error);
        try {
            return SoapEnvelope::ReadReply(ns, op, response.Status, std::move(response.Body));
        } catch (CommunicationException& e) {
            // ReadReply is given the status but not the reason phrase, so the exception is rebuilt
            // here with it. The outer handler then logs the replacement once.
            if (e.Kind() == CommunicationErrorKind::HttpStatus && !response.Reason.empty())
                throw CommunicationException::Status(response.Status, response.Reason);
            throw;
        }
    } catch (...) {
        ServiceCallLog::Failed(op.Name, std::current_exception());
        throw;
    }
}

std::exception_ptr SoapCall::Failed(const std::string& operation, std::exception_ptr error) {
    ServiceCallLog::Failed(operation, error);
    return error;
}

std::exception_ptr SoapCall::InvalidAddressError(const std::string& address) {
    return std::make_exception_ptr(CommunicationException(
        CommunicationErrorKind::InvalidAddress,
        "The service address \"" + address + "\" is not an absolute http or https address"));
}

namespace {

int AbandonWhen(void* abandon, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A result other than 0 makes curl stop the transfer.
    return (*static_cast<const std::function<bool()>*>(abandon))() ? 1 : 0;
}

}  // namespace

HttpResponse SoapCall::Perform(void* easyHandle, HttpRequest request, const std::function<bool()>& abandon) {
    CURL* easy = static_cast<CURL*>(easyHandle);
    // Reset drops the options of the previous exchange but keeps open connections for reuse; it
    // must precede Configure, whose options it would wipe.
    curl_easy_reset(easy);
    HttpExchange exchange(std::move(request));
    exchange.Configure(easy);
    if (abandon) {
        // curl asks at least once a second, also while nothing arrives.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &AbandonWhen);
        // curl keeps the bare address, so the function must live until curl_easy_perform returns.
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &abandon);
    }
    CURLcode code = curl_easy_perform(easy);
    return exchange.Finish(easy, code);
}

}  // namespace platform
