#pragma once

namespace hr {

// How the device reaches the network.
enum class ConnectionKind {
    None = 0,         // not reachable
    CarrierData = 1,  // through the carrier's data network
    WiFi = 2,         // through Wi-Fi or any other path that is not the carrier's
};

}  // namespace hr
