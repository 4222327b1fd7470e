#pragma once

#include <optional>
#include <string>

namespace hr {

// The values of one row of a list page, handed to the form-editing screen and from it to the
// form page as JSON. Nothing is set at first: a field no list fills stays absent (null).
struct FormInfo {
    std::optional<std::string> Field1;  // the attachment name the form page uses for photos
    std::optional<std::string> Field2;
    std::optional<std::string> Field3;
    std::optional<std::string> Field4;
    std::optional<std::string> Field5;
    std::optional<std::string> Field6;
    std::optional<std::string> Field7;  // status text
    std::optional<std::string> Field8;
    std::optional<std::string> Field9;
    std::optional<std::string> Field10;
    std::optional<std::string> Field11;
    std::optional<std::string> Field12;
    std::optional<std::string> Field13;
    std::optional<std::string> Field14;
    std::optional<std::string> Field15;
    std::optional<std::string> Field16;
    std::optional<std::string> Field17;
    std::optional<std::string> Field18;
    std::optional<std::string> Field19;
    std::optional<std::string> Field20;
    std::optional<std::string> Field21;
    std::optional<std::string> Field22;
    std::optional<std::string> Field23;

    static constexpr int FieldCount = 23;

    // Field 1 to 23 by number; throws std::out_of_range for another number.
    std::optional<std::string>& Field(int number);
    const std::optional<std::string>& Field(int number) const;

    // One compact JSON object: the 23 fields in order, each a string or null, under the member
    // names the form pages read (WireNames "Records", "FormInfo.Field1" ...).
    std::string ToJson() const;
};

}  // namespace hr
