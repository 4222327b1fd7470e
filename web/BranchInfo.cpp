/*
 * Gives a branch record's eight fields access by number and writes them as a JSON object, both
 * through one ordered table of pointers.
 */
#include "web/BranchInfo.h"

#include <array>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "service/WireNames.h"

namespace hr {

namespace {

// The pointers refer into the record, so the array must not outlive it.
template <typename Record>
auto BranchFields(Record& record) {
    return std::array{&record.Field1, &record.Field2, &record.Field3, &record.Field4,
                      &record.Field5, &record.Field6, &record.Field7, &record.Field8};
}

}  // namespace

std::optional<std::string>& BranchInfo::Field(int number) {
    // Checked before the shift to a zero-based index; number 3 reads entry 2.
    if (number < 1 || number > FieldCount) throw std::out_of_range("a branch record has fields 1 to 8");
    return *BranchFields(*this)[static_cast<std::size_t>(number - 1)];
}

const std::optional<std::string>& BranchInfo::Field(int number) const {
    // The other overload changes nothing, and the result is const again.
    return const_cast<BranchInfo&>(*this).Field(number);
}

std::string BranchInfo::ToJson() const {
    const auto& names = WireNames::Current();
    // The ordered type keeps insertion order; plain nlohmann::json would sort by name.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (int number = 1; number <= FieldCount; ++number) {
        const auto& value = Field(number);
        const auto& name = names.Member("BranchInfo", "Field" + std::to_string(number));
        object[name] = value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
    }
    // Texts from pages are passed on as they are; bytes that are not UTF-8 cannot be.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace hr
