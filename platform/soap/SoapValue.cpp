#include "platform/soap/SoapValue.h"

namespace platform {

std::optional<std::string> SoapValueAsText(const SoapValue& value) {
    if (std::holds_alternative<std::monostate>(value)) return std::nullopt;
    return std::get<std::string>(value);
}

bool SoapValueAsBoolean(const SoapValue& value) {
    return std::get<bool>(value);
}

SoapValue MakeSoapValue(const std::optional<std::string>& text) {
    if (!text) return std::monostate{};
    return *text;
}

}  // namespace platform
