/*
 * Checks the way of a position from the GPS datum WGS-84 through GCJ-02 to BD-09, and the text
 * form in which coordinates are sent. The converter tests cover a worked example, the edges of the
 * box inside which the first step applies, and the origin of its series. The text tests fix
 * rounding to six places independently of the device's locale.
 */
#include <gtest/gtest.h>

#include "device/CoordinateConverter.h"
#include "device/CoordinateText.h"
#include "platform/core/Locale.h"
#include "tests/support/TestEnvironment.h"

using hr::CoordinateConverter;
using hr::CoordinateText;

namespace {

// Compares at the precision that is sent, so differences beyond the sixth decimal place do not
// matter.
std::string Six(double value) {
    return CoordinateText::Format(value);
}

}  // namespace

TEST(CoordinateConverterTest, WorkedExampleToSixPlaces) {
    // The first step adds about 0.0014 degrees of latitude and 0.0062 of longitude here; the
    // second adds about 0.0063 and 0.0064 more.
    const auto gcj = CoordinateConverter::Wgs84ToGcj02(39.9042, 116.4074);
    EXPECT_EQ(Six(gcj.Latitude), "39.905603");
    EXPECT_EQ(Six(gcj.Longitude), "116.413642");
    const auto bd = CoordinateConverter::Gcj02ToBd09(gcj);
    EXPECT_EQ(Six(bd.Latitude), "39.911865");
    EXPECT_EQ(Six(bd.Longitude), "116.420046");
    // The approximate inverse comes back within a few millionths.
    const auto back = CoordinateConverter::Bd09ToGcj02(bd.Latitude, bd.Longitude);
    EXPECT_NEAR(back.Latitude, gcj.Latitude, 1e-5);
    EXPECT_NEAR(back.Longitude, gcj.Longitude, 1e-5);
}

TEST(CoordinateConverterTest, BoxEdgesCountAsInsideAndOutsideIsLeftToTheBd09Step) {
    struct Case {
        double latitude, longitude;
        bool outside;
    };
    // Each edge is tried exactly on its limit and 0.0001 degrees beyond it: longitude 72.004 is
    // inside, 72.0039 outside.
    for (const Case& c : {Case{30.0, 72.004, false}, Case{55.8271, 110.0, false}, Case{0.8293, 110.0, false},
                          Case{30.0, 137.8347, false}, Case{30.0, 72.0039, true}, Case{55.8272, 110.0, true},
                          Case{0.8292, 110.0, true}, Case{30.0, 137.8348, true}, Case{48.85, 2.35, true}}) {
        EXPECT_EQ(CoordinateConverter::IsOutsideChina(c.latitude, c.longitude), c.outside)
            << c.latitude << "," << c.longitude;
        const auto gcj = CoordinateConverter::Wgs84ToGcj02(c.latitude, c.longitude);
        // Outside the box the first step must return its input bit for bit; inside, it must move
        // the point, edges included.
        EXPECT_EQ(gcj == (platform::CLLocationCoordinate2D{c.latitude, c.longitude}), c.outside);
    }
    // Paris: no offset, but the BD-09 step still moves it, latitude kept first.
    const auto bd = CoordinateConverter::Gcj02ToBd09(CoordinateConverter::Wgs84ToGcj02(48.85, 2.35));
    EXPECT_NEAR(bd.Latitude, 48.85, 0.02);
    EXPECT_NEAR(bd.Longitude, 2.35, 0.02);
    EXPECT_NE(bd, (platform::CLLocationCoordinate2D{48.85, 2.35}));
}

TEST(CoordinateConverterTest, SeriesOrigin) {
    // At the origin only the constant terms remain. The point 35, 105 is where the series
    // arguments become zero, so the signs carry over: -100 lowers the latitude and 300 raises the
    // longitude.
    EXPECT_EQ(CoordinateConverter::TransformLatitude(0, 0), -100.0);
    EXPECT_EQ(CoordinateConverter::TransformLongitude(0, 0), 300.0);
    const auto gcj = CoordinateConverter::Wgs84ToGcj02(35.0, 105.0);
    EXPECT_LT(gcj.Latitude, 35.0);  // -100 scaled
    EXPECT_GT(gcj.Longitude, 105.0);
}

TEST(CoordinateTextTest, SixPlacesHalfToEvenNoTrailingZerosAlwaysADot) {
    testsupport::TestEnvironment test;
    platform::Locale::SetCurrent(platform::Locale::CommaDecimal());
    struct Case {
        double value;
        const char* text;
    };
    // Ties go to the even last digit: 0.0000125 lies between 12 and 13 millionths and gives 12,
    // while 0.0000015 gives 2.
    for (const Case& c : {Case{116.42004633, "116.420046"}, Case{116.4200, "116.42"}, Case{39.0, "39"},
                          Case{0.0000005, "0"}, Case{-73.9857, "-73.9857"}, Case{0.0000125, "0.000012"},
                          // Near zero still plain decimals, never an exponent, and no "-0".
                          Case{0.0000015, "0.000002"}, Case{-0.0000025, "-0.000002"},
                          Case{0.000003, "0.000003"}, Case{0.00001, "0.00001"}, Case{-0.0000004, "0"},
                          Case{-179.9999996, "-180"}, Case{180.0, "180"}, Case{1e-300, "0"}})
        EXPECT_EQ(CoordinateText::Format(c.value), c.text) << c.value;
}
