/*
 * Checks that decimals compare by numeric value while printing keeps the number of fraction digits
 * they were parsed with. Parsing is tried with invariant text and with a locale's separators, both
 * through Parse, which throws on bad text, and through TryParse, which returns false. The tests
 * build their own values and share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "platform/core/Decimal.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Locale.h"

using platform::Decimal;

TEST(DecimalTest, EqualValuesOfDifferentScaleCompareEqualButPrintAsParsed) {
    const Decimal one = Decimal::Parse("1");
    const Decimal oneZero = Decimal::Parse("1.0");
    const Decimal oneZeroZero = Decimal::Parse("1.00");
    EXPECT_EQ(one, oneZero);
    EXPECT_EQ(oneZero, oneZeroZero);
    EXPECT_EQ(one, Decimal(1));
    EXPECT_EQ(oneZero.ToString(), "1.0");
    EXPECT_EQ(oneZeroZero.ToString(), "1.00");
    EXPECT_EQ(oneZero.Scale(), 1);
    // A default-constructed value is zero and prints without a fraction.
    EXPECT_EQ(Decimal().ToString(), "0");
}

TEST(DecimalTest, OrderingIsExact) {
    // Each value is strictly smaller than the next.
    const char* ascending[] = {"-100",
                               "-2.5",
                               "-2.49999999999999999999999",
                               "-0.001",
                               "0",
                               "0.001",
                               "0.1",
                               "1",
                               "1.01",
                               "1.1",
                               "1.10000000000000000000000001",
                               "2",
                               "10",
                               "123456789012345678901234567890"};
    for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
        // Neighbours such as 1.1 and 1.10000000000000000000000001 are the same number once rounded
        // to a double, so a comparison that went through floating point would fail here.
        const Decimal a = Decimal::Parse(ascending[i]);
        const Decimal b = Decimal::Parse(ascending[i + 1]);
        EXPECT_LT(a, b) << ascending[i] << " < " << ascending[i + 1];
        EXPECT_GT(b, a);
        EXPECT_NE(a, b);
    }
    // Negative zero equals zero and loses its sign in print, yet keeps its one fraction digit.
    EXPECT_EQ(Decimal::Parse("-0.0"), Decimal::Parse("0"));
    EXPECT_EQ(Decimal::Parse("-0.0").ToString(), "0.0");
    EXPECT_EQ(Decimal::Parse("0.10"), Decimal::Parse(".1"));
}

TEST(DecimalTest, InvariantTexts) {
    const std::pair<const char*, const char*> good[] = {
        {"  2.50 ", "2.50"}, {"+3", "3"}, {"-0.05", "-0.05"}, {"007.10", "7.10"}, {".5", "0.5"}, {"4.", "4"},
    };
    // Outer blanks, a plus sign and surplus leading zeros vanish, while trailing fraction zeros
    // stay: "007.10" prints as "7.10".
    for (const auto& [text, printed] : good) EXPECT_EQ(Decimal::Parse(text).ToString(), printed) << text;
    for (const char* bad :
         {"", " ", "-", ".", "1,0", "1.2.3", "1e3", "0x10", "1 000", "--1", "1-", "abc", "1.0a"}) {
        // The value 9.9 is a marker: it must survive a failed TryParse unchanged.
        Decimal untouched = Decimal::Parse("9.9");
        EXPECT_FALSE(Decimal::TryParse(bad, untouched)) << bad;
        EXPECT_EQ(untouched.ToString(), "9.9");
        EXPECT_THROW(Decimal::Parse(bad), platform::FormatException) << bad;
    }
    // The literal 9223372036854775808 does not fit a long long, so the smallest value is spelled
    // as the negated maximum minus one.
    EXPECT_EQ(Decimal(-9223372036854775807LL - 1).ToString(), "-9223372036854775808");
}

TEST(DecimalTest, LocaleTextsUseItsSeparators) {
    const auto comma = platform::Locale::CommaDecimal();
    EXPECT_EQ(Decimal::Parse("1,5", comma), Decimal::Parse("1.5"));
    // Group dots are accepted on input but not written back: "1.234,5" is 1234.5 and prints as
    // "1234,5".
    EXPECT_EQ(Decimal::Parse("1.234,5", comma).ToString(comma), "1234,5");
    EXPECT_EQ(Decimal::Parse("12.345.678", comma), Decimal(12345678));
    EXPECT_EQ(Decimal::Parse("-0,25", comma).ToString(), "-0.25");
    EXPECT_EQ(Decimal::Parse("1,234.5", platform::Locale::Invariant()).ToString(), "1234.5");
    // A group separator only between whole groups: "1.0" is not ten in a comma locale.
    for (const char* bad : {"1.0", "1.23,4", "1234.567", ".123", "1..234", "1.234.", "1,2,3", "1.2345"}) {
        Decimal ignored;
        EXPECT_FALSE(Decimal::TryParse(bad, comma, ignored)) << bad;
    }
}
