/*
 * Checks that the tracker passes a position fix on to its subscribers and writes it to the
 * console, and that it only writes a notice when location services are off. Fixes are delivered
 * through the event loop, not from within StartUpdates.
 */
#include <gtest/gtest.h>

#include "device/DeviceTexts.h"
#include "device/LocationTracker.h"
#include "platform/sensors/PositionSource.h"
#include "tests/app/ConsoleLines.h"
#include "tests/support/TestEnvironment.h"

TEST(LocationTrackerTest, ReportsEachFixAndWritesItToTheConsole) {
    testsupport::TestEnvironment test;
    apptest::ConsoleLines console;
    hr::LocationTracker tracker;
    std::vector<platform::CLLocationCoordinate2D> reported;
    tracker.LocationChanged.Subscribe([&](hr::LocationTracker&, const hr::LocationChangedEventArgs& e) {
        reported.push_back(e.Location().Coordinate);
    });
    // The course is left unset, which is why the console is expected to show -1 for it.
    platform::CLLocation fix;
    fix.Coordinate = {39.9, 116.4};
    fix.Altitude = 44.5;
    fix.Speed = 1.25;
    platform::PositionSource::Current().SetFix(fix);
    tracker.StartUpdates();
    EXPECT_EQ(tracker.LocationManager()->DesiredAccuracy(), 1.0);
    // Delivers the waiting fix; the subscriber must hear of it exactly once.
    test.Loop().RunPending();
    EXPECT_EQ(reported, std::vector<platform::CLLocationCoordinate2D>{fix.Coordinate});
    EXPECT_EQ(console.Lines(), (std::vector<std::string>{"Altitude: 44.5 metres", "Longitude: 116.4",
                                                         "Latitude: 39.9", "Course: -1", "Speed: 1.25"}));
}

TEST(LocationTrackerTest, ServicesOffWritesOneLineAndStartsNothing) {
    testsupport::TestEnvironment test;
    apptest::ConsoleLines console;
    // Must be set before StartUpdates, which decides there whether updating begins.
    platform::PositionSource::Current().SetServicesEnabled(false);
    hr::LocationTracker tracker;
    tracker.StartUpdates();
    EXPECT_FALSE(tracker.LocationManager()->Updating());
    EXPECT_EQ(console.Lines(), std::vector<std::string>{hr::LocationServicesOffText});
}
