#pragma once

namespace hr {

// Named texts of the service layer.

// The setting that holds the back-office service address.
inline constexpr const char* ServiceAddressKey = "ServiceAddress";

// Reading or writing a client's cookie container when its binding keeps no cookies.
inline constexpr const char* CookieContainerErrorText =
    "The client's binding keeps no cookies: enable cookies on the binding to use a cookie container.";

// Fields 1 to 3 and 4 to 6 of a profile that the sign-in reply leaves out.
inline constexpr const char* ProfileFieldDefault = "0";
inline constexpr const char* ProfileDefaultText = "-";

// The host whose reachability the remote-host status watches.
inline constexpr const char* ConnectivityHostName = "127.0.0.1";

}  // namespace hr
