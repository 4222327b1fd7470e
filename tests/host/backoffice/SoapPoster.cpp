/*
 * Plays the SOAP client for the tests: it builds an envelope, posts it to the local BackOffice and
 * takes the reply apart. Call is the usual way in and joins Envelope, DefaultAction and Post; a
 * test that needs a malformed body or an odd action calls Post directly. Post opens a new
 * connection object each time and hands any answer to ReadEnvelope, which fills in the remaining
 * fields.
 */
#include "tests/host/backoffice/SoapPoster.h"

#include <httplib.h>

#include <pugixml.hpp>
#include <sstream>
#include <string_view>

#include "host/backoffice/WireNames.h"

namespace backofficetest {

namespace {

// Drops a namespace prefix, so soap:Body becomes Body and a name without a colon stays whole.
// Lookups thus do not depend on the prefix the server picks.
std::string_view LocalName(std::string_view name) {
    auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Returns a null node when nothing matches. pugixml answers calls on a null node with empty
// values, so callers can chain lookups without checking.
pugi::xml_node Child(pugi::xml_node parent, std::string_view local) {
    for (auto child : parent.children()) {
        if (child.type() == pugi::node_element && LocalName(child.name()) == local) return child;
    }
    return {};
}

void ReadEnvelope(PostedReply& reply) {
    pugi::xml_document document;
    // pugixml drops text made only of whitespace by default; the extra flag keeps it, so a result
    // of blanks survives. It also turns whitespace between elements into nodes, which is why the
    // loops below skip anything that is not an element. A body that is not XML leaves the parsed
    // fields untouched.
    if (!document.load_string(reply.body.c_str(), pugi::parse_default | pugi::parse_ws_pcdata)) return;
    auto body = Child(document.document_element(), "Body");
    pugi::xml_node first;
    for (auto child : body.children()) {
        if (child.type() == pugi::node_element) {
            first = child;
            break;
        }
    }
    reply.responseElement = std::string(LocalName(first.name()));
    reply.responseNamespace = first.attribute("xmlns").value();
    // A fault has no result, so it returns before hasResult can be set.
    if (reply.responseElement == "Fault") {
        reply.faultCode = Child(first, "faultcode").text().get();
        reply.faultString = Child(first, "faultstring").text().get();
        return;
    }
    // The first child element is taken as the result, whatever its name.
    auto result = first.first_child();
    while (result && result.type() != pugi::node_element) result = result.next_sibling();
    if (!result) return;
    reply.hasResult = true;
    // The attribute is matched by its literal prefix, so nil is seen only when the reply spells it
    // xsi:nil with the value true.
    reply.nil = std::string_view(result.attribute("xsi:nil").value()) == "true";
    reply.result = result.text().get();
}

}  // namespace

std::string SoapPoster::DefaultAction(host::SoapService service, const std::string& operation) {
    // The quotes belong to the header value, as SOAP 1.1 writes SOAPAction as a quoted string.
    return "\"" + host::ServiceWire::Defaults(service).actionPrefix + operation + "\"";
}

std::string SoapPoster::Envelope(const std::string& serviceNamespace, const std::string& operation,
                                 const Parameters& parameters) {
    pugi::xml_document document;
    auto envelope = document.append_child("soap:Envelope");
    envelope.append_attribute("xmlns:soap") = "http://schemas.xmlsoap.org/soap/envelope/";
    envelope.append_attribute("xmlns:i") = "http://www.w3.org/2001/XMLSchema-instance";
    auto element = envelope.append_child("soap:Body").append_child(operation.c_str());
    // Setting the default namespace here lets the parameter elements below inherit it without a
    // prefix.
    element.append_attribute("xmlns") = serviceNamespace.c_str();
    for (const auto& [name, value] : parameters) {
        auto parameter = element.append_child(name.c_str());
        // An absent value becomes an element marked i:nil, while an empty string becomes an
        // element without that mark, so the server can tell them apart.
        if (value) {
            parameter.text() = value->c_str();
        } else {
            parameter.append_attribute("i:nil") = "true";
        }
    }
    std::ostringstream out;
    // Raw format adds no indentation, so no stray whitespace enters the body.
    document.save(out, "", pugi::format_raw);
    return out.str();
}

PostedReply SoapPoster::Call(host::SoapService service, const std::string& operation,
                             const Parameters& parameters) {
    auto body = Envelope(host::ServiceWire::Defaults(service).serviceNamespace, operation, parameters);
    return Post(service, body, DefaultAction(service, operation));
}

PostedReply SoapPoster::Post(host::SoapService service, const std::string& body,
                             const std::string& soapAction, const std::string& contentType) {
    httplib::Client client("127.0.0.1", port_);
    // Sends small writes at once instead of letting TCP hold them back to be merged.
    client.set_tcp_nodelay(true);
    httplib::Headers headers;
    // An empty action leaves the header out altogether instead of sending it blank.
    if (!soapAction.empty()) headers.emplace("SOAPAction", soapAction);
    auto path = std::string(service == host::SoapService::Directory ? host::wire::DirectoryPath
                                                                    : host::wire::HrServicePath);
    auto response = client.Post(path, headers, body, contentType);
    PostedReply reply;
    // Without an HTTP answer the caller gets a default reply, so tests have to look at its fields
    // to notice.
    if (!response) return reply;
    reply.status = response->status;
    reply.contentType = response->get_header_value("Content-Type");
    reply.body = response->body;
    ReadEnvelope(reply);
    return reply;
}

}  // namespace backofficetest
