#pragma once

#include <optional>
#include <string>

namespace testsupport {

// Reply bodies a SOAP 1.1 server would send (document/literal wrapped).
class SoapReplies {
  public:
    // <op>Response holding <op>Result with the text, or xsi:nil when absent.
    static std::string Result(const std::string& ns, const std::string& operation,
                              const std::optional<std::string>& value);
    // <op>Response with no result element.
    static std::string Empty(const std::string& ns, const std::string& operation);
    static std::string Fault(const std::string& code, const std::string& text);
    // The body element's content as given, inside a SOAP envelope.
    static std::string Envelope(const std::string& bodyXml);
};

// The text of the first element with this local name in a request body; nullopt when the
// element is missing, "<nil>" when it carries xsi:nil="true".
std::optional<std::string> ElementText(const std::string& xml, const std::string& localName);

}  // namespace testsupport
