/*
 * Checks Base64 encoding and decoding against fixed pairs, by round trips and with malformed
 * texts, then bounds the memory that decoding a large text takes.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/core/Base64.h"
#include "platform/core/Exceptions.h"
#include "tests/support/PeakMemory.h"

namespace {

std::string Text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST(Base64Test, KnownVectorsBothWays) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"A|B|C", "QXxCfEM="},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(platform::Base64::Encode(std::string_view(plain)), encoded);
        EXPECT_EQ(Text(platform::Base64::Decode(encoded)), plain);
    }
}

TEST(Base64Test, AllByteValuesRoundTrip) {
    std::mt19937 random(7);
    // The sizes leave every remainder modulo 3 (1, 2 and 0), so both padding lengths and none
    // occur; the fixed seed gives the same bytes on each run.
    for (std::size_t size : {1u, 2u, 3u, 255u, 256u, 1000u}) {
        std::vector<std::uint8_t> bytes(size);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        const auto encoded = platform::Base64::Encode(bytes);
        EXPECT_EQ(
            encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string::npos);
        EXPECT_EQ(platform::Base64::Decode(encoded), bytes);
    }
    // In groups of six bits these bytes are 62, 63, 62, 63, the two values written with the
    // non-alphanumeric letters + and /.
    std::vector<std::uint8_t> high{0xFB, 0xFF, 0xBF};
    EXPECT_EQ(platform::Base64::Encode(high), "+/+/");
}

TEST(Base64Test, LineBreaksAndSpacesAreSkipped) {
    EXPECT_EQ(Text(platform::Base64::Decode("Zm9v\r\nYmFy\n")), "foobar");
    EXPECT_EQ(Text(platform::Base64::Decode(" Zm9v YmE= ")), "fooba");
}

TEST(Base64Test, InvalidTextsAreRejected) {
    for (const char* bad :
         {"A|B|C", "QXxCfEM", "Zm9", "Z===", "Zg==Zm9v", "Zm=v", "Zm9v-_==", "====", "Zm9v\x80", "Zg=\x00"}) {
        EXPECT_THROW(platform::Base64::Decode(bad), platform::FormatException) << bad;
    }
    // The explicit length keeps the zero byte in the input; a plain C string would end before it.
    EXPECT_THROW(platform::Base64::Decode(std::string_view("Zg=\0", 4)), platform::FormatException);
}

namespace {

// A picture's text, tens of megabytes, costs its decoded bytes and nothing per letter: measured
// against what a copy of those bytes costs here (a sanitizer's shadow memory included).
TEST(Base64Test, DecodingHoldsNothingButTheBytes) {
    const std::string original(24u * 1024 * 1024, 'x');
    const std::string plain = platform::Base64::Encode(original);
    std::string text;  // in lines, as mail writes it
    // The last append takes only what is left, since std::string clamps the count.
    for (std::size_t i = 0; i < plain.size(); i += 76) text.append(plain, i, 76).push_back('\n');
    std::size_t copy = 0;
    {
        // The inner block ends this measurement and frees the copy before decoding is measured.
        testsupport::PeakMemory memory;
        const std::string one = original;
        copy = memory.GrowthBytes();
        EXPECT_EQ(one.size(), original.size());
    }
    testsupport::PeakMemory memory;
    const auto bytes = platform::Base64::Decode(text);
    // For a copy of 24 MiB the limit is 30 MiB, less than the 32 MiB of encoded letters, so a
    // second buffer holding the text would break it.
    EXPECT_LT(memory.GrowthBytes(), copy * 5 / 4) << "one copy: " << copy;
    EXPECT_EQ(bytes.size(), original.size());
}

}  // namespace
