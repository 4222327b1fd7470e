#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// One value on the wire: absent (xsi:nil, or no value at all), a text or a boolean.
using SoapValue = std::variant<std::monostate, std::string, bool>;

// The argument and result arrays of the invoke machinery.
using ObjectArray = std::vector<SoapValue>;

// Text of a value: absent stays absent. A boolean is not a text: throws std::bad_variant_access.
// From a value handed over, the text is taken out rather than copied.
std::optional<std::string> SoapValueAsText(const SoapValue& value);
std::optional<std::string> SoapValueAsText(SoapValue&& value);
// Throws std::bad_variant_access unless the value is a boolean.
bool SoapValueAsBoolean(const SoapValue& value);

// An absent text becomes an absent value.
SoapValue MakeSoapValue(const std::optional<std::string>& text);
SoapValue MakeSoapValue(std::optional<std::string>&& text);

// An argument array of the texts, then of one handed over (moved in, not copied: a picture's
// base-64 text).
ObjectArray MakeSoapArguments(std::initializer_list<const std::optional<std::string>*> texts,
                              std::optional<std::string> handedOver);

}  // namespace platform
