#pragma once

#include <string>
#include <string_view>

namespace host {

// A password as a back office keeps it on disk: a salted, slow hash (PBKDF2 with SHA-256),
// never the text. Form: "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".
class PasswordDigest {
  public:
    static std::string Make(std::string_view password);
    // False also for a digest it cannot read.
    static bool Matches(std::string_view digest, std::string_view password);
};

}  // namespace host
