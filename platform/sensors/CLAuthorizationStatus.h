/*
 * Lists the authorisation states; CLLocationManager raises Failed for Restricted and Denied.
 */
#pragma once

namespace platform {

enum class CLAuthorizationStatus {
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    AuthorizedAlways = 3,
    AuthorizedWhenInUse = 4
};

}  // namespace platform
