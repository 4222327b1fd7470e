#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Console.h"
#include "service/RecordReader.h"
#include "service/ServiceTexts.h"
#include "tests/support/PeakMemory.h"

namespace {

using hr::RecordReader;
using hr::ReplyFormatError;

TEST(RecordReaderTest, ALoginReplyWithEverything) {
    auto user = RecordReader::ReadUserRecord(R"({
        "Success": true, "Status": "OK", "BindingMode": "0", "UserKey": "K1", "Spare1": "s1",
        "PersonId": "P-1", "Spare2": null, "InfoPart1": "Dept", "DisplayName": "Li Lei", "Spare3": "s3",
        "InfoPart2": "Team", "InfoPart3": "Site",
        "Profile": {"Field1": "a", "Field2": "b", "Field3": "c", "Field4": "d", "Field5": "e", "Field6": "f"},
        "Functions": [{"FeatureCode": "F0001", "Title": "Schedule"}, {"FeatureCode": "F0002", "Title": "Leave"}]})");
    EXPECT_TRUE(user.Success);
    EXPECT_EQ(user.Status, "OK");
    EXPECT_EQ(user.UserKey, "K1");
    EXPECT_EQ(user.PersonId, "P-1");
    EXPECT_EQ(user.Spare2, std::nullopt);
    EXPECT_EQ(user.DisplayName, "Li Lei");
    ASSERT_TRUE(user.Profile);
    EXPECT_EQ(user.Profile->Field6, "f");
    ASSERT_TRUE(user.Functions);
    ASSERT_EQ(user.Functions->size(), 2u);
    EXPECT_EQ((*user.Functions)[1].FeatureCode, "F0002");
    EXPECT_EQ((*user.Functions)[1].Title, "Leave");
}

TEST(RecordReaderTest, MissingMembersKeepTheirDefaults) {
    auto user = RecordReader::ReadUserRecord(R"({"Status": "UNBOUND", "UserKey": "K"})");
    EXPECT_FALSE(user.Success);
    EXPECT_EQ(user.Status, "UNBOUND");
    EXPECT_EQ(user.BindingMode, std::nullopt);
    EXPECT_FALSE(user.Profile);  // no default record is made
    EXPECT_FALSE(user.Functions);

    auto partial =
        RecordReader::ReadUserRecord(R"({"Success": true, "Profile": {"Field2": "x", "Field5": "y"}})");
    ASSERT_TRUE(partial.Profile);
    EXPECT_EQ(partial.Profile->Field1, "0");
    EXPECT_EQ(partial.Profile->Field2, "x");
    EXPECT_EQ(partial.Profile->Field3, "0");
    EXPECT_EQ(partial.Profile->Field4, hr::ProfileDefaultText);
    EXPECT_EQ(partial.Profile->Field5, "y");
    EXPECT_EQ(partial.Profile->Field6, hr::ProfileDefaultText);

    auto nulled = RecordReader::ReadUserRecord(R"({"Profile": {"Field1": null}, "Functions": null})");
    EXPECT_EQ(nulled.Profile->Field1, std::nullopt);
    EXPECT_FALSE(nulled.Functions);
}

TEST(RecordReaderTest, UndeclaredMembersAreIgnoredAndCaseIsIgnoredWhenNothingMatchesExactly) {
    auto user = RecordReader::ReadUserRecord(
        R"({"success": true, "STATUS": "x", "status": "y", "Extra": {"a": [1]}, "userkey": 42})");
    EXPECT_TRUE(user.Success);
    EXPECT_EQ(user.Status, "y");  // of the members that match, the last by name
    EXPECT_EQ(user.UserKey, "42");
    auto exact = RecordReader::ReadUserRecord(R"({"status": "lower", "Status": "exact", "STATUS": "upper"})");
    EXPECT_EQ(exact.Status, "exact");

    auto shifts = RecordReader::ReadShiftList(
        R"([{"date": "2026-01-05", "StartTime": "08:30", "EndTime": "", "Room": 7}])");
    ASSERT_EQ(shifts.size(), 1u);
    EXPECT_EQ(shifts[0].Date, "2026-01-05");
    EXPECT_EQ(shifts[0].EndTime, "");
}

TEST(RecordReaderTest, DirectoryReplies) {
    auto list = RecordReader::ReadServiceInfoList(
        R"([{"ServiceAddress":"http://h/HrService.svc","LatestVersion":"1.50","ForceUpdate":"1",
             "DownloadAddress":"http://h/get","WebBaseAddress":"http://h/web/","Other":1}, {}])");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].ServiceAddress, "http://h/HrService.svc");
    EXPECT_EQ(list[0].LatestVersion, "1.50");
    EXPECT_EQ(list[0].WebBaseAddress, "http://h/web/");
    EXPECT_EQ(list[1].ForceUpdate, std::nullopt);
    EXPECT_TRUE(RecordReader::ReadServiceInfoList("[]").empty());
}

TEST(RecordReaderTest, OneJsonStringReadsAsItsValue) {
    EXPECT_EQ(RecordReader::ReadString(R"("SUCCESS")"), "SUCCESS");
    EXPECT_EQ(RecordReader::ReadString(R"("line\n\"q\"")"), "line\n\"q\"");
    EXPECT_EQ(RecordReader::ReadString("null"), std::nullopt);
    auto version = RecordReader::ReadAppVersion(R"({"Version": "2.1", "Unknown": true})");
    EXPECT_EQ(version.Version, "2.1");
    EXPECT_EQ(version.Description, std::nullopt);
}

TEST(RecordReaderTest, RepliesOfTheWrongShapeFail) {
    struct Case {
        const char* what;
        std::function<void()> read;
    };
    for (const auto& c : std::vector<Case>{
             {"not json", [] { RecordReader::ReadUserRecord("<html>"); }},
             {"empty text", [] { RecordReader::ReadServiceInfoList(""); }},
             {"array for a record", [] { RecordReader::ReadUserRecord("[]"); }},
             {"null for a record", [] { RecordReader::ReadUserRecord("null"); }},
             {"object for a list", [] { RecordReader::ReadShiftList("{}"); }},
             {"null entry", [] { RecordReader::ReadServiceInfoList("[null]"); }},
             {"text that is an object", [] { RecordReader::ReadUserRecord(R"({"Status": {}})"); }},
             {"success that is a word", [] { RecordReader::ReadUserRecord(R"({"Success": "yes"})"); }},
             {"profile that is a text", [] { RecordReader::ReadUserRecord(R"({"Profile": "p"})"); }},
             {"functions that are an object", [] { RecordReader::ReadUserRecord(R"({"Functions": {}})"); }},
             {"string that is a number", [] { RecordReader::ReadString("12"); }},
         }) {
        EXPECT_THROW(c.read(), ReplyFormatError) << c.what;
    }
}

TEST(RecordReaderTest, SuccessAcceptsTheUsualBooleanForms) {
    EXPECT_TRUE(RecordReader::ReadUserRecord(R"({"Success": "True"})").Success);
    EXPECT_TRUE(RecordReader::ReadUserRecord(R"({"Success": 1})").Success);
    EXPECT_FALSE(RecordReader::ReadUserRecord(R"({"Success": false})").Success);
    EXPECT_FALSE(RecordReader::ReadUserRecord(R"({"Success": null})").Success);
}

TEST(RecordReaderTest, AReplyWithAMillionMembersReads) {
    // Kept in insertion order, each member's insert searched all before it: this reply took
    // hours. Found by name in a tree, it takes about a second.
    std::string json = "{";
    for (int i = 0; i < 1'000'000; ++i) json += "\"m" + std::to_string(i) + "\":0,";
    json += R"("Success": true, "status": "many"})";
    const auto user = RecordReader::ReadUserRecord(json);
    EXPECT_TRUE(user.Success);
    EXPECT_EQ(user.Status, "many");
}

// A refused reply's console line names the kind of fault and where, never the reply's text:
// the JSON library quotes what it last read, which may be the user key.
TEST(RecordReaderTest, ARefusalSaysWhatAndWhereButQuotesNothingOfTheReply) {
    const struct {
        const char* reply;
        const char* said;
    } cases[] = {
        {R"({"Success":true,"UserKey":"UK-SECRET-123"}garbage)",
         "A service reply was refused: the sign-in reply: the reply is not JSON: parse error at line 1, "
         "column 43: syntax error while parsing value - invalid literal"},
        {R"({"Success":true,"UserKey":"UK-SECRET-123")",
         "A service reply was refused: the sign-in reply: the reply is not JSON: parse error at line 1, "
         "column 42: syntax error while parsing object - unexpected end of input; expected '}'"},
        {R"({"UserKey":UK-SECRET-123})",
         "A service reply was refused: the sign-in reply: the reply is not JSON: parse error at line 1, "
         "column 12: syntax error while parsing value - invalid literal"},
        {"{\"UserKey\":\"UK-SECRET\x01\"}",
         "A service reply was refused: the sign-in reply: the reply is not JSON: parse error at line 1, "
         "column 22: syntax error while parsing value - invalid string: control character U+0001 (SOH) must "
         "be "
         "escaped to \\\\u0001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        std::vector<std::string> lines;
        platform::Console::SetObserver([&](const std::string& line) { lines.push_back(line); });
        EXPECT_THROW(RecordReader::ReadUserRecord(c.reply), ReplyFormatError);
        platform::Console::SetObserver({});
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], c.said);
        EXPECT_EQ(lines[0].find("SECRET"), std::string::npos);
    }
}

// Surrogates written as UTF-8 (ED A0..BF, as a writer that encodes UTF-16 halves one by one
// sends them) are no UTF-8: each byte of them reads as U+FFFD, and the reply stands. The last
// code point before the surrogates (ED 9F BF, U+D7FF) reads as itself.
TEST(RecordReaderTest, SurrogatesEncodedAsUtf8ReadAsReplacements) {
    const std::string replacement = "\xEF\xBF\xBD";
    const auto user = RecordReader::ReadUserRecord(
        "{\"Success\":false,\"Status\":\"A\xED\xA0\xBD\xED\xB2\xA9"
        "B\xED\x9F\xBF\"}");
    std::string expected = "A";
    for (int i = 0; i < 6; ++i) expected += replacement;
    expected += "B\xED\x9F\xBF";
    EXPECT_EQ(user.Status, expected);
}

// A list is read as it is parsed, member by member, with the rules of a whole record.
TEST(RecordReaderTest, ListMembersFollowTheRecordRules) {
    struct Case {
        const char* json;
        std::optional<std::string> date;
        std::optional<std::string> start;
    };
    const Case cases[] = {
        {R"([{"Date": "a", "Date": "b"}])", "b", std::nullopt},
        {R"([{"Date": "a", "Date": null}])", std::nullopt, std::nullopt},
        {R"([{"Date": {}, "Date": "b"}])", "b", std::nullopt},
        {R"([{"date": "l", "Date": "e", "DATE": "u"}])", "e", std::nullopt},
        {R"([{"DATE": "u", "date": "l"}])", "l", std::nullopt},
        {R"([{"date": "l", "DATE": "u"}])", "l", std::nullopt},
        {R"([{"Date": "e", "date": [1, {"StartTime": "x"}]}])", "e", std::nullopt},
        {R"([{"Room": {"Date": "x", "StartTime": "y"}, "StartTime": 830}])", std::nullopt, "830"},
        {R"([{"StartTime": 1.5, "Date": true}])", "true", "1.5"},
        {R"([{"StartTime": -7, "Date": 18446744073709551615}])", "18446744073709551615", "-7"},
        {R"([{"StartTime": 1e3}])", std::nullopt, "1000.0"},
    };
    for (const auto& c : cases) {
        const auto shifts = RecordReader::ReadShiftList(c.json);
        ASSERT_EQ(shifts.size(), 1u) << c.json;
        EXPECT_EQ(shifts[0].Date, c.date) << c.json;
        EXPECT_EQ(shifts[0].StartTime, c.start) << c.json;
    }
}

TEST(RecordReaderTest, AListOfTheWrongShapeSaysWhere) {
    struct Case {
        const char* json;
        const char* why;
    };
    const Case cases[] = {
        {"{}", "the shift list is not a JSON array"},
        {"\"[]\"", "the shift list is not a JSON array"},
        {"[{}, 3]", "a ShiftRecord is not a JSON object"},
        {"[[{}]]", "a ShiftRecord is not a JSON object"},
        {R"([{"Date": "d"}, {"EndTime": ["x"]}])", "ShiftRecord.EndTime is not a text"},
        {R"([{"StartTime": {}, "EndTime": []}])", "ShiftRecord.StartTime is not a text"},
    };
    for (const auto& c : cases) {
        try {
            RecordReader::ReadShiftList(c.json);
            ADD_FAILURE() << c.json;
        } catch (const ReplyFormatError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("the shift list: ") + c.why) << c.json;
        }
    }
    // A text that is not JSON is refused as such, whatever shape its start has.
    for (const char* json : {"[{}, 3", "{} x", R"([{"Date": {}}, ])", "[{\"Date\": \"\\ud800\"}",
                             R"([{"Date": "SECRET"} SECRET])"}) {
        try {
            RecordReader::ReadShiftList(json);
            ADD_FAILURE() << json;
        } catch (const ReplyFormatError& e) {
            EXPECT_NE(std::string(e.what()).find("not JSON"), std::string::npos) << json << ": " << e.what();
            EXPECT_EQ(std::string(e.what()).find("SECRET"), std::string::npos) << e.what();
        }
    }
}

// What a fresh byte of heap, written, costs in this build: one, or more under a sanitizer
// that keeps shadow memory beside the heap.
double HeapByteCost() {
    constexpr std::size_t Size = 16u * 1024 * 1024;
    malloc_trim(0);
    testsupport::PeakMemory memory;
    std::string bytes(Size, 'x');
    const auto growth = memory.GrowthBytes();
    EXPECT_EQ(bytes[Size / 2], 'x');
    return std::max(1.0, static_cast<double>(growth) / Size);
}

std::string ShiftListJson(int count) {
    std::string json = "[";
    for (int i = 0; i < count; ++i) {
        if (i > 0) json += ',';
        json += R"({"Date":"2030-01-)" + std::to_string(10 + i % 20) +
                R"(","StartTime":"09:00","EndTime":"18:00"})";
    }
    return json + "]";
}

// A long list costs its records and a little more: no tree of the reply's objects beside its
// text, no copy of the text (one with a broken character costs one mended copy).
TEST(RecordReaderTest, ALongShiftListIsReadAtASmallMultipleOfItsSize) {
    constexpr int Count = 200'000;
    // Each record's texts are short enough to live in the record itself.
    constexpr std::size_t Records = Count * sizeof(hr::ShiftRecord);
    const double cost = HeapByteCost();
    for (const bool broken : {false, true}) {
        auto json = ShiftListJson(Count);
        if (broken) json.insert(json.size() - 3, "\xff");
        malloc_trim(0);  // what earlier tests freed must not serve this one unseen
        testsupport::PeakMemory memory;
        const auto read = RecordReader::ReadShiftList(json);
        const auto growth = memory.GrowthBytes();
        ASSERT_EQ(read.size(), static_cast<std::size_t>(Count));
        EXPECT_EQ(read.back().EndTime, broken ? "18:00\xEF\xBF\xBD" : "18:00");
        // The list grows by doubling, and what it outgrew may stay with the heap.
        const auto allowed = static_cast<std::size_t>(
            cost * static_cast<double>(3 * Records + (broken ? 2 * json.size() : json.size() / 4)));
        EXPECT_LT(growth, allowed) << "reply " << json.size() << " B, records " << Records << " B"
                                   << (broken ? ", with a broken character" : "");
    }
}

}  // namespace
