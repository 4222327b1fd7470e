#pragma once

#include <optional>
#include <string>

namespace hr {

// The values of one branch of the branch list, handed to the branch maintenance page as JSON.
// Nothing is set at first: a field the list does not give stays absent (null).
struct BranchInfo {
    std::optional<std::string> Field1;
    std::optional<std::string> Field2;
    std::optional<std::string> Field3;
    std::optional<std::string> Field4;
    std::optional<std::string> Field5;
    std::optional<std::string> Field6;
    std::optional<std::string> Field7;
    std::optional<std::string> Field8;

    static constexpr int FieldCount = 8;

    // Field 1 to 8 by number; throws std::out_of_range for another number.
    std::optional<std::string>& Field(int number);
    const std::optional<std::string>& Field(int number) const;

    // One compact JSON object: the 8 fields in order, each a string or null, under the member
    // names the maintenance page reads (WireNames "Records", "BranchInfo.Field1" ...).
    std::string ToJson() const;
};

}  // namespace hr
