#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Why a call failed. Every failure of an exchange becomes one of these, never a crash.
enum class CommunicationErrorKind {
    InvalidAddress,    // the endpoint is not an absolute http or https address
    HostNotFound,      // the host name could not be resolved
    ConnectionFailed,  // refused or otherwise not connected
    Timeout,           // connect or whole-exchange time-out
    HttpStatus,        // the server answered with a status other than 200 and no fault
    Fault,             // the server answered with a SOAP fault
    MalformedReply,    // not XML, or not a SOAP 1.1 envelope
    MissingResult,     // no response or result element for the operation
    WrongResultType,   // the result cannot be read as the operation's result type
    ReplyTooLarge,     // the reply is over the binding's size limit
    Aborted,           // the facility shut down while the call was outstanding
    Closed,            // the client was closed before the call
    Transport,         // any other transport failure
};

const char* CommunicationErrorKindName(CommunicationErrorKind kind);

class CommunicationException : public std::runtime_error {
  public:
    CommunicationException(CommunicationErrorKind kind, const std::string& message);
    // A SOAP fault: the message is the fault string.
    static CommunicationException Fault(const std::string& faultCode, const std::string& faultString,
                                        long httpStatus);
    static CommunicationException Status(long httpStatus, const std::string& reason);

    CommunicationErrorKind Kind() const { return kind_; }
    long HttpStatusCode() const { return httpStatus_; }  // 0 when no reply was read
    const std::string& FaultCode() const { return faultCode_; }
    const std::string& FaultString() const { return faultString_; }

  private:
    CommunicationErrorKind kind_;
    long httpStatus_ = 0;
    std::string faultCode_;
    std::string faultString_;
};

}  // namespace platform
