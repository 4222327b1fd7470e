/*
 * Holds the fixed wording of default replies and request errors, as inline constants that several
 * source files can include without defining them twice.
 */
#pragma once

#include <string_view>

namespace host {

// Texts the back office itself sends.
inline constexpr std::string_view UnknownUserText = "The user name or password is incorrect.";
inline constexpr std::string_view UnknownPunchCodeText = "This bar code is not a punch point.";
// An empty JSON object, sent until SetAppVersionReply replaces it.
inline constexpr std::string_view AppVersionReplyText = "{}";
inline constexpr std::string_view UnreadableRequestText = "The request is not a readable SOAP envelope.";
inline constexpr std::string_view WrongMediaTypeText = "SOAP 1.1 requests are sent as text/xml.";
inline constexpr std::string_view WrongVersionText = "Only SOAP 1.1 envelopes are understood.";

}  // namespace host
