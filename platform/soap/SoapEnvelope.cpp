#include "platform/soap/SoapEnvelope.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/soap/CommunicationException.h"

namespace platform {
namespace {

// What the document of a reply being read may still allocate on this thread; none: no bound.
// Its nodes and attributes cost up to sixteen times the bytes that code them ("<a/>"), so a
// reply within its size limit could otherwise cost gigabytes.
thread_local std::size_t* xmlBudget = nullptr;

void* AllocateXml(std::size_t size) {
    if (xmlBudget != nullptr) {
        if (size > *xmlBudget) return nullptr;  // pugixml fails the parse as out of memory
        *xmlBudget -= size;
    }
    return std::malloc(size);
}

void DeallocateXml(void* block) {
    std::free(block);
}

// Installed before main, while no thread can be using pugixml.
[[maybe_unused]] const bool xmlAllocatorInstalled = [] {
    pugi::set_memory_management_functions(AllocateXml, DeallocateXml);
    return true;
}();

// A reply's document may take five times the reply (a reply of many short names and
// attributes, a UTF-16 one converted), and a small reply some room.
class XmlBudget {
  public:
    explicit XmlBudget(std::size_t replyBytes) : left_(5 * replyBytes + 1024 * 1024) { xmlBudget = &left_; }
    ~XmlBudget() { xmlBudget = nullptr; }
    XmlBudget(const XmlBudget&) = delete;
    XmlBudget& operator=(const XmlBudget&) = delete;

  private:
    std::size_t left_;
};

std::string_view LocalName(std::string_view qualified) {
    auto colon = qualified.find(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

std::string_view Prefix(std::string_view qualified) {
    auto colon = qualified.find(':');
    return colon == std::string_view::npos ? std::string_view() : qualified.substr(0, colon);
}

bool IsDeclaration(std::string_view attribute, std::string_view& prefix) {
    if (attribute == "xmlns") {
        prefix = {};
        return true;
    }
    if (attribute.starts_with("xmlns:")) {
        prefix = attribute.substr(6);
        return true;
    }
    return false;
}

// The namespace declarations in force at an element: prefix to namespace, the nearest
// declaration winning (the first on one element). Built once, so that resolving the names of
// many attributes or children costs one lookup each, not a rescan of every attribute.
class Scope {
  public:
    Scope() = default;
    explicit Scope(pugi::xml_node element) {
        for (auto node = element; node; node = node.parent()) {
            if (node.type() != pugi::node_element) continue;
            for (auto a : node.attributes()) {
                std::string_view prefix;
                if (IsDeclaration(a.name(), prefix)) declared_.emplace(prefix, a.value());
            }
        }
    }

    std::string_view Resolve(std::string_view prefix) const {
        auto found = declared_.find(prefix);
        return found == declared_.end() ? std::string_view() : found->second;
    }

    // The namespace of a prefix at a child of this scope's element: the child's own
    // declaration, else this scope's.
    std::string_view ResolveAt(pugi::xml_node child, std::string_view prefix) const {
        for (auto a : child.attributes()) {
            std::string_view declared;
            if (IsDeclaration(a.name(), declared) && declared == prefix) return a.value();
        }
        return Resolve(prefix);
    }

  private:
    std::unordered_map<std::string_view, std::string_view> declared_;
};

// Whether a child of the scope's element has this local name in this namespace.
bool Is(const Scope& parent, pugi::xml_node element, std::string_view local, std::string_view ns) {
    return element.type() == pugi::node_element && LocalName(element.name()) == local &&
           parent.ResolveAt(element, Prefix(element.name())) == ns;
}

pugi::xml_node FirstElement(pugi::xml_node parent) {
    for (auto child : parent.children())
        if (child.type() == pugi::node_element) return child;
    return {};
}

pugi::xml_node ChildByLocalName(pugi::xml_node parent, std::string_view local) {
    for (auto child : parent.children())
        if (child.type() == pugi::node_element && LocalName(child.name()) == local) return child;
    return {};
}

bool IsNil(pugi::xml_node element) {
    const Scope scope(element);
    for (auto a : element.attributes()) {
        std::string_view name = a.name();
        if (LocalName(name) != "nil" || Prefix(name).empty()) continue;
        if (scope.Resolve(Prefix(name)) != SoapEnvelope::InstanceNamespace) continue;
        std::string_view v = a.value();
        return v == "true" || v == "1";
    }
    return false;
}

std::string TextOf(pugi::xml_node element) {
    std::string text;
    for (auto child : element.children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    return text;
}

// The element's text, cut out of the body it was read in place from when it is one piece of
// it (the body is given up for it); else a copy.
std::string TextTakenFrom(pugi::xml_node element, std::string body) {
    const char* piece = nullptr;
    for (auto child : element.children()) {
        if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata) continue;
        if (piece != nullptr) return TextOf(element);
        piece = child.value();
    }
    if (piece == nullptr) return {};
    const auto bodyStart = reinterpret_cast<std::uintptr_t>(body.data());
    const auto at = reinterpret_cast<std::uintptr_t>(piece);
    if (at < bodyStart || at >= bodyStart + body.size()) return TextOf(element);
    const std::size_t offset = at - bodyStart;
    const std::size_t length = std::char_traits<char>::length(piece);
    body.resize(offset + length);
    body.erase(0, offset);
    return body;
}

bool HasElementChildren(pugi::xml_node element) {
    return static_cast<bool>(FirstElement(element));
}

std::string_view TrimXmlSpace(std::string_view s) {
    const char* space = " \t\r\n";
    auto first = s.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    auto last = s.find_last_not_of(space);
    return s.substr(first, last - first + 1);
}

std::string ElementText(pugi::xml_node parent, std::string_view local) {
    auto child = ChildByLocalName(parent, local);
    return child ? TextOf(child) : std::string();
}

void WriteValue(pugi::xml_node element, const SoapValue& value) {
    if (std::holds_alternative<std::monostate>(value)) {
        element.append_attribute("xsi:nil") = "true";
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        element.text().set(text->c_str());
    } else {
        element.text().set(std::get<bool>(value) ? "true" : "false");
    }
}

// The first code point XML 1.0 cannot carry (or an ill-formed UTF-8 sequence) in the text,
// with its byte offset; none when every character may stand in a document.
struct BadCharacter {
    std::size_t offset;
    std::uint32_t codePoint;  // 0xFFFFFFFF: not UTF-8
};

std::optional<BadCharacter> FindUnsendableCharacter(std::string_view text) {
    constexpr std::uint32_t NotUtf8 = 0xFFFFFFFF;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::uint32_t cp;
        std::size_t length;
        if (lead < 0x80) {
            cp = lead;
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            cp = lead & 0x1Fu;
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            cp = lead & 0x0Fu;
            length = 3;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            cp = lead & 0x07u;
            length = 4;
        } else {
            return BadCharacter{i, NotUtf8};
        }
        if (i + length > text.size()) return BadCharacter{i, NotUtf8};
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u) return BadCharacter{i, NotUtf8};
            cp = (cp << 6) | (next & 0x3Fu);
        }
        // Overlong forms and code points past U+10FFFF are not UTF-8.
        const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
        if (overlong || cp > 0x10FFFF) return BadCharacter{i, NotUtf8};
        const bool allowed = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
                             (cp >= 0xE000 && cp <= 0xFFFD) || cp >= 0x10000;
        if (!allowed) return BadCharacter{i, cp};
        i += length;
    }
    return std::nullopt;
}

// A text XML 1.0 cannot carry fails the call before anything is sent: a strict reader would
// refuse the whole request, a lenient one would change the text.
void CheckSendable(const OperationDescription& operation, const std::string& parameter,
                   const std::string& text) {
    const auto what = SoapEnvelope::UnsendablePart(text);
    if (!what) return;
    throw std::invalid_argument("The text of " + operation.Name + "'s " + parameter + " holds " + *what +
                                ": the request was not sent");
}

// Collects the document, writing every carriage return as a reference: XML readers turn a
// raw one into a line feed. pugixml writes CR raw only in text content (attribute values get
// a reference of their own), so each one here belongs to a text.
class TextCarriageReturnWriter : public pugi::xml_writer {
  public:
    void write(const void* data, std::size_t size) override {
        std::string_view chunk(static_cast<const char*>(data), size);
        for (auto cr = chunk.find('\r'); cr != std::string_view::npos; cr = chunk.find('\r')) {
            out.append(chunk.substr(0, cr));
            out.append("&#13;");
            chunk.remove_prefix(cr + 1);
        }
        out.append(chunk);
    }
    std::string out;
};

std::string Save(const pugi::xml_document& doc, std::size_t expectedBytes = 0) {
    TextCarriageReturnWriter writer;
    writer.out.reserve(expectedBytes);
    doc.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return std::move(writer.out);
}

pugi::xml_node AppendEnvelope(pugi::xml_document& doc) {
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    auto envelope = doc.append_child("s:Envelope");
    envelope.append_attribute("xmlns:s") = SoapEnvelope::EnvelopeNamespace;
    envelope.append_attribute("xmlns:xsi") = SoapEnvelope::InstanceNamespace;
    return envelope.append_child("s:Body");
}

[[noreturn]] void FailReply(long httpStatus, CommunicationErrorKind kind, const std::string& message) {
    // Without a SOAP answer, a bad status says more than the unreadable body.
    if (httpStatus != 200) throw CommunicationException::Status(httpStatus, message);
    throw CommunicationException(kind, message);
}

}  // namespace

std::optional<std::string> SoapEnvelope::UnsendablePart(std::string_view text) {
    const auto bad = FindUnsendableCharacter(text);
    if (!bad) return std::nullopt;
    std::string what;
    if (bad->codePoint == 0xFFFFFFFF) {
        what = "bytes that are not UTF-8";
    } else {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(bad->codePoint));
        what = std::string("the character ") + code + ", which XML 1.0 cannot carry,";
    }
    return what + " at byte " + std::to_string(bad->offset);
}

namespace {

// Where a text handed over whole stands in the document: U+FFFE, which no text that may be
// sent holds (CheckSendable refuses it) and the document writes as it is.
constexpr std::string_view HandedOverMark = "\xEF\xBF\xBE";

// A large text that stands in the request as it is: nothing in it is escaped.
bool StandsAsItIs(const std::string& text) {
    return text.size() >= SoapEnvelope::HandedOverBytes && text.find_first_of("&<>\r") == std::string::npos;
}

}  // namespace

std::vector<std::string> SoapEnvelope::BuildRequestParts(const std::string& ns,
                                                         const OperationDescription& operation,
                                                         ObjectArray arguments) {
    if (arguments.size() != operation.ParameterNames.size())
        throw std::invalid_argument(operation.Name + " takes " +
                                    std::to_string(operation.ParameterNames.size()) + " arguments, not " +
                                    std::to_string(arguments.size()));
    pugi::xml_document doc;
    auto body = AppendEnvelope(doc);
    auto request = body.append_child(operation.Name.c_str());
    request.append_attribute("xmlns") = ns.c_str();
    // The envelope and the element names around the texts.
    std::size_t expectedBytes = 1024 + ns.size();
    std::vector<std::string> handedOver;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        expectedBytes += 2 * operation.ParameterNames[i].size() + 8;
        auto element = request.append_child(operation.ParameterNames[i].c_str());
        if (auto* text = std::get_if<std::string>(&arguments[i])) {
            CheckSendable(operation, operation.ParameterNames[i], *text);
            if (StandsAsItIs(*text)) {
                element.text().set(std::string(HandedOverMark).c_str());
                handedOver.push_back(std::move(*text));
                arguments[i] = std::monostate{};
                continue;
            }
            expectedBytes += text->size();
        }
        WriteValue(element, arguments[i]);
        arguments[i] = std::monostate{};
    }
    std::string whole = Save(doc, expectedBytes);
    if (handedOver.empty()) return {std::move(whole)};
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (auto& text : handedOver) {
        const auto mark = whole.find(HandedOverMark, from);
        if (mark == std::string::npos)
            throw std::logic_error("a handed-over text has no place in the request");
        parts.push_back(whole.substr(from, mark - from));
        parts.push_back(std::move(text));
        from = mark + HandedOverMark.size();
    }
    parts.push_back(whole.substr(from));
    return parts;
}

std::string SoapEnvelope::BuildRequest(const std::string& ns, const OperationDescription& operation,
                                       ObjectArray arguments) {
    std::string whole;
    for (auto& part : BuildRequestParts(ns, operation, std::move(arguments))) whole += part;
    return whole;
}

std::string SoapEnvelope::BuildFault(const std::string& faultCode, const std::string& faultString) {
    pugi::xml_document doc;
    auto body = AppendEnvelope(doc);
    auto fault = body.append_child("s:Fault");
    fault.append_child("faultcode").text().set(faultCode.c_str());
    fault.append_child("faultstring").text().set(faultString.c_str());
    return Save(doc);
}

SoapValue SoapEnvelope::ReadReply(const std::string& ns, const OperationDescription& operation,
                                  long httpStatus, std::string body) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed;
    {
        XmlBudget budget(body.size());
        parsed = doc.load_buffer_inplace(body.data(), body.size(), pugi::parse_default, pugi::encoding_auto);
    }
    if (parsed.status == pugi::status_out_of_memory) {
        FailReply(httpStatus, CommunicationErrorKind::MalformedReply,
                  "The reply holds more elements and attributes than its size allows (" +
                      std::to_string(body.size()) + " bytes)");
    }
    if (!parsed) {
        FailReply(httpStatus, CommunicationErrorKind::MalformedReply,
                  std::string("The reply is not well-formed XML: ") + parsed.description() + " at offset " +
                      std::to_string(parsed.offset));
    }
    auto envelope = doc.document_element();
    if (!Is(Scope(), envelope, "Envelope", EnvelopeNamespace))
        FailReply(httpStatus, CommunicationErrorKind::MalformedReply, "The reply is not a SOAP 1.1 envelope");
    const Scope envelopeScope(envelope);
    pugi::xml_node soapBody;
    for (auto child : envelope.children())
        if (Is(envelopeScope, child, "Body", EnvelopeNamespace)) soapBody = child;
    if (!soapBody)
        FailReply(httpStatus, CommunicationErrorKind::MalformedReply, "The reply has no SOAP body");

    const Scope bodyScope(soapBody);
    auto first = FirstElement(soapBody);
    if (Is(bodyScope, first, "Fault", EnvelopeNamespace)) {
        throw CommunicationException::Fault(ElementText(first, "faultcode"),
                                            ElementText(first, "faultstring"), httpStatus);
    }
    if (httpStatus != 200) throw CommunicationException::Status(httpStatus, {});

    pugi::xml_node response;
    for (auto child : soapBody.children())
        if (Is(bodyScope, child, operation.ResponseElement, ns)) response = child;
    if (!response)
        throw CommunicationException(CommunicationErrorKind::MissingResult,
                                     "The reply has no " + operation.ResponseElement + " element");
    if (operation.ResultKind == SoapResultKind::None) return std::monostate{};

    const Scope responseScope(response);
    pugi::xml_node result;
    for (auto child : response.children()) {
        if (child.type() != pugi::node_element || LocalName(child.name()) != operation.ResultElement)
            continue;
        auto childNs = responseScope.ResolveAt(child, Prefix(child.name()));
        if (childNs == ns || childNs.empty()) {
            result = child;
            break;
        }
    }
    if (!result)
        throw CommunicationException(CommunicationErrorKind::MissingResult,
                                     "The reply has no " + operation.ResultElement + " element");

    if (operation.ResultKind == SoapResultKind::Text) {
        if (IsNil(result)) return std::monostate{};
        if (HasElementChildren(result))
            throw CommunicationException(CommunicationErrorKind::WrongResultType,
                                         "The result of " + operation.Name + " is not a text");
        return TextTakenFrom(result, std::move(body));
    }
    std::string text;
    if (!IsNil(result) && !HasElementChildren(result)) text = std::string(TrimXmlSpace(TextOf(result)));
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    throw CommunicationException(CommunicationErrorKind::WrongResultType,
                                 "The result of " + operation.Name + " is not a boolean");
}

}  // namespace platform
