/*
 * Builds SOAP reply texts for tests and reads single values out of request texts. Result and Empty
 * grow a pugixml tree under a shared envelope and serialise it, Fault leaves the work to the
 * platform's envelope code, and Envelope joins strings. ElementText goes the other way: it parses,
 * searches by local name and returns the text.
 */
#include "tests/support/SoapReplies.h"

#include <pugixml.hpp>
#include <sstream>

#include "platform/soap/SoapEnvelope.h"

namespace testsupport {
namespace {
// Raw format adds no indentation or line breaks, so the reply holds no whitespace that the caller
// did not put in.
std::string Save(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

// The returned node is a handle into the document, which must outlive it.
pugi::xml_node Body(pugi::xml_document& doc) {
    auto envelope = doc.append_child("soap:Envelope");
    envelope.append_attribute("xmlns:soap") = platform::SoapEnvelope::EnvelopeNamespace;
    envelope.append_attribute("xmlns:xsi") = platform::SoapEnvelope::InstanceNamespace;
    return envelope.append_child("soap:Body");
}

// Depth-first search in document order that ignores prefixes: "soap:Body" matches "Body". A child
// is tested before its own descendants, and an empty node means no match.
pugi::xml_node Find(pugi::xml_node node, const std::string& local) {
    for (auto child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        std::string name = child.name();
        auto colon = name.find(':');
        if ((colon == std::string::npos ? name : name.substr(colon + 1)) == local) return child;
        if (auto found = Find(child, local)) return found;
    }
    return {};
}
}  // namespace

std::string SoapReplies::Result(const std::string& ns, const std::string& operation,
                                const std::optional<std::string>& value) {
    pugi::xml_document doc;
    auto response = Body(doc).append_child((operation + "Response").c_str());
    // Declared as the default namespace, so the unprefixed result element below inherits it.
    response.append_attribute("xmlns") = ns.c_str();
    auto result = response.append_child((operation + "Result").c_str());
    // An empty string is still a value: it gives a result element without xsi:nil.
    if (value) {
        result.text().set(value->c_str());
    } else {
        result.append_attribute("xsi:nil") = "true";
    }
    return Save(doc);
}

std::string SoapReplies::Empty(const std::string& ns, const std::string& operation) {
    pugi::xml_document doc;
    auto response = Body(doc).append_child((operation + "Response").c_str());
    response.append_attribute("xmlns") = ns.c_str();
    return Save(doc);
}

std::string SoapReplies::Fault(const std::string& code, const std::string& text) {
    return platform::SoapEnvelope::BuildFault(code, text);
}

// The content goes in unescaped and unparsed, so the caller must supply well-formed XML.
std::string SoapReplies::Envelope(const std::string& bodyXml) {
    return std::string("<soap:Envelope xmlns:soap=\"") + platform::SoapEnvelope::EnvelopeNamespace +
           "\" xmlns:xsi=\"" + platform::SoapEnvelope::InstanceNamespace + "\"><soap:Body>" + bodyXml +
           "</soap:Body></soap:Envelope>";
}

std::optional<std::string> ElementText(const std::string& xml, const std::string& localName) {
    pugi::xml_document doc;
    // Text that does not parse gives the same nullopt as a missing element.
    if (!doc.load_string(xml.c_str())) return std::nullopt;
    auto element = Find(doc, localName);
    if (!element) return std::nullopt;
    if (std::string(element.attribute("xsi:nil").value()) == "true") return std::string("<nil>");
    return std::string(element.text().get());
}

}  // namespace testsupport
