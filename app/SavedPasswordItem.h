#pragma once

#include <string>

namespace hr {

// The keychain item that keeps the password of the last successful sign-in, found by its
// generic attribute SavedPassword.
class SavedPasswordItem {
  public:
    // The stored password; the empty text when there is none.
    static std::string Read();
    // Replaces the stored password (adds the item on first use). Returns the keychain status.
    static int Write(const std::string& password);
};

}  // namespace hr
