/*
 * Builds the exceptions that report a failed service call, each tagged with a kind that handlers
 * can branch on without parsing the message. Two factories add details for the cases where the
 * server did answer: a SOAP fault and an HTTP error status.
 */
#include "platform/soap/CommunicationException.h"

namespace platform {

const char* CommunicationErrorKindName(CommunicationErrorKind kind) {
    switch (kind) {
        case CommunicationErrorKind::InvalidAddress:
            return "InvalidAddress";
        case CommunicationErrorKind::HostNotFound:
            return "HostNotFound";
        case CommunicationErrorKind::ConnectionFailed:
            return "ConnectionFailed";
        case CommunicationErrorKind::Timeout:
            return "Timeout";
        case CommunicationErrorKind::HttpStatus:
            return "HttpStatus";
        case CommunicationErrorKind::Fault:
            return "Fault";
        case CommunicationErrorKind::MalformedReply:
            return "MalformedReply";
        case CommunicationErrorKind::MissingResult:
            return "MissingResult";
        case CommunicationErrorKind::WrongResultType:
            return "WrongResultType";
        case CommunicationErrorKind::ReplyTooLarge:
            return "ReplyTooLarge";
        case CommunicationErrorKind::Aborted:
            return "Aborted";
        case CommunicationErrorKind::Closed:
            return "Closed";
        case CommunicationErrorKind::Transport:
            return "Transport";
    }
    // Reached only by a value outside the listed kinds. The switch has no default label, so
    // compilers can warn when a new kind lacks its case.
    return "Unknown";
}

CommunicationException::CommunicationException(CommunicationErrorKind kind, const std::string& message)
    : std::runtime_error(message), kind_(kind) {}

CommunicationException CommunicationException::Fault(const std::string& faultCode,
                                                     const std::string& faultString, long httpStatus) {
    // The fault string doubles as the exception's what() text, while the code and status are kept
    // apart from it.
    CommunicationException error(CommunicationErrorKind::Fault, faultString);
    error.faultCode_ = faultCode;
    error.faultString_ = faultString;
    error.httpStatus_ = httpStatus;
    return error;
}

CommunicationException CommunicationException::Status(long httpStatus, const std::string& reason) {
    std::string message = "The server answered with HTTP status " + std::to_string(httpStatus);
    // Status 404 with reason "Not Found" gives "The server answered with HTTP status 404 (Not
    // Found)"; an empty reason leaves out the brackets.
    if (!reason.empty()) message += " (" + reason + ")";
    CommunicationException error(CommunicationErrorKind::HttpStatus, message);
    error.httpStatus_ = httpStatus;
    return error;
}

}  // namespace platform
