/*
 * Checks the record of 23 optional texts that is handed to a form page as JSON. Read parses that
 * JSON back, checks the field names and their order, and returns the values, so the tests compare
 * contents and not raw text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "web/FormInfo.h"

using hr::FormInfo;

namespace {

// The form page reads the record's members in order, each a string or null.
std::vector<std::optional<std::string>> Read(const std::string& json) {
    // The ordered type keeps the members as written; the default one sorts by name and would put
    // Field10 before Field2.
    const auto object = nlohmann::ordered_json::parse(json);
    std::vector<std::optional<std::string>> values;
    int number = 1;
    for (const auto& [name, value] : object.items()) {
        EXPECT_EQ(name, "Field" + std::to_string(number++));
        values.push_back(value.is_null() ? std::nullopt
                                         : std::optional<std::string>(value.get<std::string>()));
    }
    return values;
}

TEST(FormInfoTest, ANewRecordIsTwentyThreeNullsInOrder) {
    const auto json = FormInfo().ToJson();
    // The opening brace and two members of 14 characters make 29. The exact text also shows that
    // no spaces are written.
    EXPECT_EQ(json.substr(0, 29), R"({"Field1":null,"Field2":null,)");
    const auto values = Read(json);
    ASSERT_EQ(values.size(), 23u);
    for (const auto& value : values) EXPECT_FALSE(value);
}

TEST(FormInfoTest, SetFieldsAreStringsAsTheyStandAndAnEmptyTextIsNotNull) {
    // As the approval list fills it: 7, 11, 12, 14, 15 and 23 stay null.
    FormInfo record;
    for (int number : {1, 2, 3, 4, 5, 6, 8, 9, 10, 13, 16, 17, 18, 19, 20, 21, 22})
        record.Field(number) = "value " + std::to_string(number);
    record.Field2 = "";
    record.Field3 = "say \"hi\"\\ </script>\nline two";
    record.Field4 = "Zoë 日本";
    const auto values = Read(record.ToJson());
    ASSERT_EQ(values.size(), 23u);
    // Fields count from 1 and the list from 0, so field 7 is values[6].
    for (int number : {7, 11, 12, 14, 15, 23}) EXPECT_FALSE(values[number - 1]) << number;
    EXPECT_EQ(values[0], "value 1");
    EXPECT_EQ(values[1], "");
    EXPECT_EQ(values[2], "say \"hi\"\\ </script>\nline two");
    EXPECT_EQ(values[3], "Zoë 日本");
    EXPECT_EQ(values[21], "value 22");
    EXPECT_EQ(record.ToJson().find('\n'), std::string::npos) << "one line, fit for a script argument";
}

TEST(FormInfoTest, FieldsByNumberAreTheNamedFields) {
    FormInfo record;
    // Field(n) gives a reference to the named member, so writing through it changes that member.
    record.Field(23) = "last";
    record.Field(7) = "status";
    EXPECT_EQ(record.Field23, "last");
    EXPECT_EQ(record.Field7, "status");
    // 0 and 24 lie just outside the valid numbers 1 to 23.
    EXPECT_THROW(record.Field(0), std::out_of_range);
    EXPECT_THROW(record.Field(24), std::out_of_range);
}

}  // namespace
