/*
 * Checks that new identifiers are well-formed and distinct, and that the text form follows the
 * stored bytes.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "platform/core/Guid.h"

TEST(GuidTest, TextIsLowerCaseHyphenatedVersionFourAndUnique) {
    // The fixed 4 is the version digit; the group after it starts with 8, 9, a or b because its
    // top two bits are 10.
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const auto text = platform::Guid::NewGuid().ToString();
        ASSERT_EQ(text.size(), 36u);
        EXPECT_TRUE(std::regex_match(text, form)) << text;
        seen.insert(text);
    }
    // A set drops duplicates, so 200 entries mean 200 different texts.
    EXPECT_EQ(seen.size(), 200u);
}

TEST(GuidTest, TextFollowsTheBytesInOrder) {
    platform::Guid::Bytes bytes{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    EXPECT_EQ(platform::Guid(bytes).ToString(), "00112233-4455-6677-8899-aabbccddeeff");
    EXPECT_EQ(platform::Guid().ToString(), "00000000-0000-0000-0000-000000000000");
}
