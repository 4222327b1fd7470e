/*
 * Builds replies of each kind. The factories go through Make, which sets kind and text and leaves
 * the rest at the defaults, status 200 and no delay; those that need another status or a boolean
 * set it afterwards.
 */
#include "host/backoffice/SoapReply.h"

#include <utility>

namespace host {

namespace {

SoapReply Make(SoapReply::Kind kind, std::string text = {}) {
    SoapReply reply;
    reply.kind = kind;
    reply.text = std::move(text);
    return reply;
}

}  // namespace

SoapReply SoapReply::Text(std::string text) {
    return Make(Kind::Text, std::move(text));
}

SoapReply SoapReply::Boolean(bool value) {
    auto reply = Make(Kind::Boolean);
    reply.boolean = value;
    return reply;
}

SoapReply SoapReply::Nil() {
    return Make(Kind::Nil);
}

SoapReply SoapReply::Empty() {
    return Make(Kind::Empty);
}

// The 500 travels with the reply; the envelope text itself is built elsewhere from `text`.
SoapReply SoapReply::Fault(std::string faultString) {
    auto reply = Make(Kind::Fault, std::move(faultString));
    reply.status = 500;
    return reply;
}

// `text` carries the whole body here, not a result value.
SoapReply SoapReply::Raw(std::string body, int status) {
    auto reply = Make(Kind::Raw, std::move(body));
    reply.status = status;
    return reply;
}

SoapReply SoapReply::HttpStatus(int status, std::string body) {
    auto reply = Make(Kind::HttpStatus, std::move(body));
    reply.status = status;
    return reply;
}

// Callable on temporaries only, as in SoapReply::Text("x").After(wait). It returns by value, so
// the result does not refer to the expired temporary.
SoapReply SoapReply::After(std::chrono::milliseconds wait) && {
    delay = wait;
    return std::move(*this);
}

}  // namespace host
