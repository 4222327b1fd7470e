/*
 * Translates between SOAP 1.1 XML and the request and reply structs, holding no state between
 * calls. Read parses a body, checks the envelope from the outside in and only then fills the
 * request. Reply and Fault build a document on the same envelope start and serialise it through
 * Save. The small helpers deal with namespaces, because pugixml treats a prefixed name such as
 * s:Body as plain text and resolves no prefixes.
 */
#include "host/backoffice/SoapEnvelope.h"

#include <pugixml.hpp>
#include <sstream>

#include "host/backoffice/WireNames.h"

namespace host {

namespace {

// "s:Body" gives "Body"; a name without a colon is returned whole.
std::string_view LocalName(std::string_view qualified) {
    auto colon = qualified.find(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

std::string_view Prefix(std::string_view qualified) {
    auto colon = qualified.find(':');
    return colon == std::string_view::npos ? std::string_view() : qualified.substr(0, colon);
}

// The namespace URI bound to `prefix` where `node` stands ("" is the default namespace).
std::string ResolvePrefix(pugi::xml_node node, std::string_view prefix) {
    std::string declaration = prefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(prefix);
    // Walks outwards from the node itself, so the nearest declaration wins, as XML scoping
    // demands. An undeclared prefix ends in an empty string.
    for (; node; node = node.parent()) {
        if (auto attribute = node.attribute(declaration.c_str())) return attribute.value();
    }
    return {};
}

std::string NamespaceOf(pugi::xml_node element) {
    return ResolvePrefix(element, Prefix(element.name()));
}

// Skips text nodes: Read keeps whitespace, so the line break before an indented element is a node
// of its own.
pugi::xml_node FirstElement(pugi::xml_node parent) {
    for (auto child : parent.children()) {
        if (child.type() == pugi::node_element) return child;
    }
    return {};
}

pugi::xml_node ChildByLocalName(pugi::xml_node parent, std::string_view name) {
    for (auto child : parent.children()) {
        if (child.type() == pugi::node_element && LocalName(child.name()) == name) return child;
    }
    return {};
}

// Joins the direct text and CDATA pieces, since one value may arrive in several: ab<![CDATA[<]]>c
// yields "ab<c". Text inside nested elements is left out.
std::string TextOf(pugi::xml_node element) {
    std::string text;
    for (auto child : element.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    }
    return text;
}

bool IsNil(pugi::xml_node element) {
    for (auto attribute : element.attributes()) {
        std::string_view name = attribute.name();
        // An attribute without a prefix is in no namespace, even where a default one is declared,
        // so a plain nil attribute does not count.
        if (LocalName(name) != "nil" || Prefix(name).empty()) continue;
        if (ResolvePrefix(element, Prefix(name)) != wire::SchemaInstanceNamespace) continue;
        // XML Schema allows both spellings of a true boolean.
        std::string_view value = attribute.value();
        return value == "true" || value == "1";
    }
    return false;
}

pugi::xml_node StartEnvelope(pugi::xml_document& document) {
    auto declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    auto envelope = document.append_child("s:Envelope");
    // The copy supplies the terminating null that pugixml needs and a string_view does not
    // promise.
    envelope.append_attribute("xmlns:s") = std::string(wire::SoapEnvelopeNamespace).c_str();
    return envelope;
}

std::string Save(const pugi::xml_document& document) {
    std::ostringstream out;
    // Raw format adds no indentation or line breaks. The declaration node from StartEnvelope keeps
    // pugixml from writing a default one.
    document.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

}  // namespace

SoapEnvelope::ReadResult SoapEnvelope::Read(const std::string& body, SoapRequest& request) {
    pugi::xml_document document;
    // Whitespace-only texts are values too: a password may be spaces.
    auto parsed = document.load_buffer(body.data(), body.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!parsed) return ReadResult::NotXml;
    auto envelope = document.document_element();
    // The name is checked before the namespace, so only a real Envelope can be reported as
    // WrongVersion.
    if (LocalName(envelope.name()) != "Envelope") return ReadResult::NotEnvelope;
    if (NamespaceOf(envelope) != wire::SoapEnvelopeNamespace) return ReadResult::WrongVersion;
    auto soapBody = ChildByLocalName(envelope, "Body");
    // A missing Body is a null node without children, so it ends in the same NotEnvelope as an
    // empty Body.
    auto operation = FirstElement(soapBody);
    if (!operation) return ReadResult::NotEnvelope;

    // Nothing in `request` changes before this point; a failed read leaves its fields as they
    // were.
    request.operation = std::string(LocalName(operation.name()));
    request.operationNamespace = NamespaceOf(operation);
    // Drops parameters from an earlier read of the same object.
    request.parameters.clear();
    for (auto child : operation.children()) {
        if (child.type() != pugi::node_element) continue;
        SoapParameter parameter;
        parameter.name = std::string(LocalName(child.name()));
        parameter.nil = IsNil(child);
        // A nil parameter keeps an empty value even if the element carries text.
        if (!parameter.nil) parameter.value = TextOf(child);
        request.parameters.push_back(std::move(parameter));
    }
    return ReadResult::Ok;
}

std::string SoapEnvelope::Reply(std::string_view serviceNamespace, std::string_view operation,
                                const SoapReply& reply) {
    pugi::xml_document document;
    auto envelope = StartEnvelope(document);
    // Declared on the envelope so that the xsi:nil of a Nil reply resolves.
    envelope.append_attribute("xmlns:xsi") = std::string(wire::SchemaInstanceNamespace).c_str();
    auto soapBody = envelope.append_child("s:Body");
    // For "Login" this writes LoginResponse with LoginResult inside. The result has no prefix and
    // takes the service namespace from the response's xmlns.
    auto response = soapBody.append_child((std::string(operation) + "Response").c_str());
    response.append_attribute("xmlns") = std::string(serviceNamespace).c_str();
    if (reply.kind != SoapReply::Kind::Empty) {
        auto result = response.append_child((std::string(operation) + "Result").c_str());
        switch (reply.kind) {
            case SoapReply::Kind::Boolean:
                result.text() = reply.boolean ? "true" : "false";
                break;
            case SoapReply::Kind::Nil:
                result.append_attribute("xsi:nil") = "true";
                break;
            // Takes Text, and would write any other kind as text too, ignoring its status; only
            // Boolean, Nil and Empty are told apart.
            default:
                result.text() = reply.text.c_str();
                break;
        }
    }
    return Save(document);
}

std::string SoapEnvelope::Fault(std::string_view code, std::string_view faultString) {
    pugi::xml_document document;
    auto envelope = StartEnvelope(document);
    auto fault = envelope.append_child("s:Body").append_child("s:Fault");
    // The fault code is a qualified name: "Client" becomes "s:Client", using the prefix the
    // envelope binds.
    fault.append_child("faultcode").text() = ("s:" + std::string(code)).c_str();
    fault.append_child("faultstring").text() = std::string(faultString).c_str();
    return Save(document);
}

}  // namespace host
