/*
 * Checks number formatting, date parsing and the current locale, comparing the invariant locale
 * with one that uses a decimal comma. Formatting and parsing need only a Locale value, whereas the
 * current locale lives in the test environment and is replaced as a whole while other threads read
 * it.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/core/Locale.h"
#include "tests/support/TestEnvironment.h"

using platform::LocalDateTime;
using platform::Locale;

TEST(LocaleTest, GeneralNumberFormat) {
    const auto invariant = Locale::Invariant();
    // The table brackets the switch to exponent form: 0.00001 stays plain but 0.000001 becomes
    // "1E-06", and fifteen integer digits stay plain while 1e15 does not. Negative zero prints
    // without its sign.
    const std::pair<double, const char*> cases[] = {
        {116.420046, "116.420046"},
        {116.42, "116.42"},
        {116.4200, "116.42"},
        {39.911865, "39.911865"},
        {-0.5, "-0.5"},
        {100.0, "100"},
        {0.0, "0"},
        {-0.0, "0"},
        {0.00001, "0.00001"},
        {0.000012, "0.000012"},
        {0.000001, "1E-06"},
        {1.5e-7, "1.5E-07"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(invariant.FormatNumber(value), text) << value;
    const auto comma = Locale::CommaDecimal();
    EXPECT_EQ(comma.FormatNumber(116.420046), "116,420046");
    EXPECT_EQ(comma.FormatNumber(2.5e-6), "2,5E-06");
    EXPECT_EQ(comma.FormatNumber(1234.0), "1234");
}

TEST(LocaleTest, DateTimeParsing) {
    const auto invariant = Locale::Invariant();
    // Seconds are optional and count as 0 when left out.
    EXPECT_EQ(invariant.ParseDateTime("2026-01-05 08:30"), (LocalDateTime{2026, 1, 5, 8, 30, 0}));
    EXPECT_EQ(invariant.ParseDateTime("2026-1-5 8:30:15"), (LocalDateTime{2026, 1, 5, 8, 30, 15}));
    EXPECT_EQ(invariant.ParseDateTime(" 2026/12/31 23:59 "), (LocalDateTime{2026, 12, 31, 23, 59, 0}));
    EXPECT_EQ(invariant.ParseDateTime("2024-02-29 00:00"), (LocalDateTime{2024, 2, 29, 0, 0, 0}));
    for (const char* bad :
         {"", "2026-01-05", "2026-01-05 24:00", "2026-02-29 08:00", "2026-13-01 08:00", "2026-01-05 08:60",
          "2026-01-05 08:30:60", "2026-01-05 8:3", "2026-01-05 08:30:", "2026-01-05T08:30", "26-01-05 08:30",
          "2026-01-05 08:30 x", "2026-001-05 08:30", "5.1.2026 08:30"}) {
        // Month, day and hour may have one digit, but minutes need two, so "8:3" fails. February
        // 29 is refused in 2026 and accepted above for the leap year 2024.
        EXPECT_EQ(invariant.ParseDateTime(bad), std::nullopt) << bad;
    }
    const auto comma = Locale::CommaDecimal();
    // This locale takes the dotted day-first form in addition to the year-first one; the invariant
    // locale refused the same text above.
    EXPECT_EQ(comma.ParseDateTime("5.1.2026 08:30"), (LocalDateTime{2026, 1, 5, 8, 30, 0}));
    EXPECT_EQ(comma.ParseDateTime("2026-01-05 08:30"), (LocalDateTime{2026, 1, 5, 8, 30, 0}));
    // The lower-case h in the format matches the letter in the text, so "7h05" reads as 7:05.
    EXPECT_EQ(Locale::ParseDateTimeExact("05/01/2026 7h05", "dd/MM/yyyy Hhmm"),
              (LocalDateTime{2026, 1, 5, 7, 5, 0}));
    // The bracket is never closed, and the result is nullopt although the text fits the part
    // before it.
    EXPECT_EQ(Locale::ParseDateTimeExact("2026-01-05 08:30", "yyyy-MM-dd HH:mm[:ss"), std::nullopt);
}

TEST(LocaleTest, CurrentLocaleBelongsToTheEnvironment) {
    {
        testsupport::TestEnvironment test;
        EXPECT_EQ(Locale::Current().Name(), "invariant");
        Locale::SetCurrent(Locale::CommaDecimal());
        EXPECT_EQ(Locale::Current().DecimalSeparator(), ",");
        // Readers on other threads see one locale or the other, whole.
        std::thread reader([] {
            for (int i = 0; i < 1000; ++i) {
                // Both separators are read from one held value. Two calls to Current could
                // straddle a change and pair the comma of one locale with the comma of the other.
                const auto locale = Locale::Current();
                EXPECT_NE(locale.DecimalSeparator(), locale.GroupSeparator());
            }
        });
        for (int i = 0; i < 1000; ++i)
            Locale::SetCurrent(i % 2 ? Locale::Invariant() : Locale::CommaDecimal());
        reader.join();
    }
    // The first environment has ended with its scope, so the comma locale set there must not carry
    // over.
    testsupport::TestEnvironment fresh;
    EXPECT_EQ(Locale::Current().Name(), "invariant");
}
