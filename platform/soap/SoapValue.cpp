/*
 * Converts between optional texts and the SoapValue variant, where an absent text is
 * std::monostate and so stays distinct from an empty string.
 */
#include "platform/soap/SoapValue.h"

namespace platform {

std::optional<std::string> SoapValueAsText(const SoapValue& value) {
    if (std::holds_alternative<std::monostate>(value)) return std::nullopt;
    return std::get<std::string>(value);
}

// Afterwards the caller's variant still holds a string, in a moved-from state, not an absent
// value.
std::optional<std::string> SoapValueAsText(SoapValue&& value) {
    if (std::holds_alternative<std::monostate>(value)) return std::nullopt;
    return std::get<std::string>(std::move(value));
}

bool SoapValueAsBoolean(const SoapValue& value) {
    return std::get<bool>(value);
}

SoapValue MakeSoapValue(const std::optional<std::string>& text) {
    if (!text) return std::monostate{};
    return *text;
}

SoapValue MakeSoapValue(std::optional<std::string>&& text) {
    if (!text) return std::monostate{};
    return std::move(*text);
}

ObjectArray MakeSoapArguments(std::initializer_list<const std::optional<std::string>*> texts,
                              std::optional<std::string> handedOver) {
    ObjectArray arguments;
    arguments.reserve(texts.size() + 1);
    // An absent text still takes its slot, so later arguments keep their positions. The pointers
    // must not be null.
    for (const auto* text : texts) arguments.push_back(MakeSoapValue(*text));
    arguments.push_back(MakeSoapValue(std::move(handedOver)));
    return arguments;
}

}  // namespace platform
