/*
 * Checks how the text of a scanned code becomes the two values of a punch: base-64 is decoded,
 * malformed UTF-8 is replaced, and fields zero and two are taken.
 */
#include <gtest/gtest.h>

#include "device/ScanTextReader.h"

using hr::PunchCodes;
using hr::ScanTextReader;

TEST(ScanTextReaderTest, PunchCodesAreFieldsZeroAndTwoOfTheBase64Text) {
    struct Case {
        // A missing scan is a case of its own beside an empty text; both give no codes.
        std::optional<std::string> scanned;
        std::optional<PunchCodes> codes;
    };
    // At least three fields are needed, but they may be empty: "||" gives two empty codes, "A|B"
    // gives none.
    const std::vector<Case> cases = {
        {"QXxCfEM=", PunchCodes{"A", "C"}},      // A|B|C
        {"QXx8Qw==", PunchCodes{"A", "C"}},      // A||C
        {"QXxC", std::nullopt},                  // A|B
        {"QXxCfEN8RA==", PunchCodes{"A", "C"}},  // A|B|C|D
        {"fHw=", PunchCodes{"", ""}},            // ||
        {"A|B|C", std::nullopt},                 // not base-64
        {"QXxCfEM", std::nullopt},               // cut short
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
        {"w7x8eHzDqQ==", PunchCodes{"\xC3\xBC", "\xC3\xA9"}},  // ü|x|é
        {"/3x4fGE=", PunchCodes{"\xEF\xBF\xBD", "a"}},         // a stray byte is replaced, no failure
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScanTextReader::ReadCodes(c.scanned), c.codes) << c.scanned.value_or("(none)");
}

TEST(ScanTextReaderTest, MalformedUtf8BecomesReplacementCharacters) {
    // One mark may stand for several bytes: the cut-off pair E2 82 gives one, the surrogate's
    // three bytes give three.
    EXPECT_EQ(ScanTextReader::ReadUtf8("a\xC0\xAFz"), "a\xEF\xBF\xBD\xEF\xBF\xBDz");              // overlong
    EXPECT_EQ(ScanTextReader::ReadUtf8("\xE2\x82"), "\xEF\xBF\xBD");                              // cut short
    EXPECT_EQ(ScanTextReader::ReadUtf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // surrogate
    EXPECT_EQ(ScanTextReader::ReadUtf8("\xF0\x9F\x98\x80"), "\xF0\x9F\x98\x80");
}
