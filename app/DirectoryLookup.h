#pragma once

#include <optional>
#include <string>

#include "service/ServiceInfo.h"

namespace hr {

class AppDelegate;

// The directory lookup of the sign-in and set-up screens: synchronous, on the calling (main)
// thread, through a new directory client each time.
class DirectoryLookup {
  public:
    // The directory's reply for the code: JSON of a list of entries, or the empty text when
    // the directory has nothing for it. Throws when the call fails.
    static std::optional<std::string> Request(const std::optional<std::string>& serviceCode);

    // The first entry of a reply. Throws for a reply that is not a list of entries and for
    // an empty list.
    static ServiceInfo FirstEntry(const std::optional<std::string>& reply);

    // Copies the entry's latest version, forced-update flag, download address and web base
    // address into the session. The version is machine data, read in the invariant number
    // format whatever the device's; it is read first, so a bad one changes nothing: it is
    // refused as an unusable reply (RecordReader::Refuse, a console line).
    static void CopyToSession(const ServiceInfo& entry, AppDelegate& app);
};

}  // namespace hr
