/*
 * Turns the exception of a failed call into a short cause and writes it to the console, returning
 * without output for an empty pointer.
 */
#include "platform/soap/ServiceCallLog.h"

#include "platform/core/Console.h"
#include "platform/soap/CommunicationException.h"

namespace platform {

std::string ServiceCallLog::Cause(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const CommunicationException& e) {
        const std::string status =
            e.HttpStatusCode() != 0 ? "HTTP status " + std::to_string(e.HttpStatusCode()) : "";
        // A fault that came with status 500 reads "the service answered with a SOAP fault (HTTP
        // status 500)"; with status 0 the bracket is dropped.
        if (e.Kind() == CommunicationErrorKind::Fault)
            return "the service answered with a SOAP fault" + (status.empty() ? "" : " (" + status + ")");
        if (e.Kind() == CommunicationErrorKind::HttpStatus) return "the service answered with " + status;
        return e.what();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an unknown failure";
    }
}

void ServiceCallLog::Failed(const std::string& operation, const std::exception_ptr& error) {
    if (!error) return;
    try {
        // Rethrown just to learn its type; the catch-all below lets other failures go on to be
        // written.
        std::rethrow_exception(error);
    } catch (const CommunicationException& e) {
        if (e.Kind() == CommunicationErrorKind::Aborted) return;
    } catch (...) {
    }
    Console::WriteLine("The service call " + operation + " failed: " + Cause(error));
}

}  // namespace platform
