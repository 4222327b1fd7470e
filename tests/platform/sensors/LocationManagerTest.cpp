/*
 * Follows a location manager as a simulated position source changes beneath it. Setting or
 * clearing a fix, or switching the services, queues an event for a manager that is updating, and
 * the event reaches its subscribers when the main loop runs. The fixture stores coordinates and
 * error codes in two lists, so each test alters the source, pumps the loop and compares the lists.
 */
#include <gtest/gtest.h>

#include "platform/sensors/CLLocationManager.h"
#include "platform/sensors/PositionSource.h"
#include "tests/support/TestEnvironment.h"

using namespace platform;

namespace {

struct LocationManagerTest : testing::Test {
    testsupport::TestEnvironment test;
    // Taken from the current environment, which is why the environment is declared above it.
    PositionSource& source = PositionSource::Current();
    std::shared_ptr<CLLocationManager> manager = std::make_shared<CLLocationManager>();
    std::vector<CLLocationCoordinate2D> fixes;
    std::vector<CLError> failures;

    LocationManagerTest() {
        manager->LocationsUpdated.Subscribe([this](CLLocationManager&, const std::vector<CLLocation>& list) {
            // Keeps just the newest entry of a batch, which therefore must not be empty.
            fixes.push_back(list.back().Coordinate);
        });
        manager->Failed.Subscribe(
            [this](CLLocationManager&, const CLLocationError& e) { failures.push_back(e.Code); });
    }
};

}  // namespace

TEST_F(LocationManagerTest, FixesArriveThroughTheRunLoopWhileUpdating) {
    source.SetFix(39.9, 116.4);
    manager->SetDesiredAccuracy(CLLocationManager::AccuracyBest);
    manager->StartUpdatingLocation();
    EXPECT_TRUE(fixes.empty());  // never from inside the start
    test.Loop().RunPending();
    ASSERT_EQ(fixes.size(), 1u);
    EXPECT_EQ(fixes[0], (CLLocationCoordinate2D{39.9, 116.4}));

    std::optional<CLLocation> previous;
    // Subscribed after the first fix was delivered, so the old location it receives can only come
    // with the second one.
    manager->UpdatedLocation.Subscribe(
        [&](CLLocationManager&, const CLLocation&, const std::optional<CLLocation>& old) { previous = old; });
    // The third argument is the horizontal accuracy, read back below from the manager's current
    // location.
    source.SetFix(40.0, 116.5, 30);
    test.Loop().RunPending();
    ASSERT_EQ(fixes.size(), 2u);
    EXPECT_EQ(fixes[1], (CLLocationCoordinate2D{40.0, 116.5}));
    ASSERT_TRUE(previous);
    EXPECT_EQ(previous->Coordinate, (CLLocationCoordinate2D{39.9, 116.4}));
    EXPECT_EQ(manager->Location()->HorizontalAccuracy, 30);

    manager->StopUpdatingLocation();
    source.SetFix(41.0, 117.0);
    test.Loop().RunPending();
    EXPECT_EQ(fixes.size(), 2u);

    // A manager that is gone receives nothing and holds nothing up.
    manager->StartUpdatingLocation();
    // Destroyed after starting but before the loop runs, while the source still has a fix to
    // offer. Neither that fix nor the next may be delivered.
    manager.reset();
    source.SetFix(42.0, 118.0);
    test.Loop().RunPending();
    EXPECT_EQ(fixes.size(), 2u);
}

TEST_F(LocationManagerTest, NoFixServicesOffOrDeniedFail) {
    manager->StartUpdatingLocation();
    test.Loop().RunPending();
    // The source has no fix yet, and this is reported as a failure instead of leaving the caller
    // waiting.
    EXPECT_EQ(failures, std::vector<CLError>{CLError::LocationUnknown});

    source.SetServicesEnabled(false);
    EXPECT_FALSE(CLLocationManager::LocationServicesEnabled());
    // A fix is available, but with the services off it is withheld and the failure is Denied.
    source.SetFix(39.9, 116.4);
    test.Loop().RunPending();
    EXPECT_TRUE(fixes.empty());
    EXPECT_EQ(failures.back(), CLError::Denied);

    source.SetServicesEnabled(true);
    // Switching the services back on is enough: the fix set meanwhile arrives without another
    // start.
    test.Loop().RunPending();
    EXPECT_EQ(fixes.size(), 1u);
    source.ClearFix();
    test.Loop().RunPending();
    EXPECT_EQ(failures.back(), CLError::LocationUnknown);
}

TEST_F(LocationManagerTest, WhenInUseAuthorisationIsAnsweredOnce) {
    EXPECT_EQ(CLLocationManager::AuthorizationStatus(), CLAuthorizationStatus::NotDetermined);
    // Chooses the answer the simulated user will give, so it has to be set before the request.
    source.SetGrantsAuthorization(false);
    manager->RequestWhenInUseAuthorization();
    EXPECT_EQ(CLLocationManager::AuthorizationStatus(), CLAuthorizationStatus::Denied);
    source.SetGrantsAuthorization(true);
    manager->RequestWhenInUseAuthorization();  // the answer stands
    EXPECT_EQ(CLLocationManager::AuthorizationStatus(), CLAuthorizationStatus::Denied);

    source.SetFix(39.9, 116.4);
    manager->StartUpdatingLocation();
    test.Loop().RunPending();
    EXPECT_TRUE(fixes.empty());
    // Refused permission outweighs an available fix: starting gives one Denied failure and no
    // position.
    EXPECT_EQ(failures, std::vector<CLError>{CLError::Denied});
}
