#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace host {

// The data folder of the installation the program runs: where it is, making it, and
// starting afresh by removing what the client and the demo keep in it.
class InstallationFolder {
  public:
    // The demo's subfolder of the default data folder: demo settings never mix with those of
    // a real installation.
    static constexpr const char* DemoSubfolder = "demo";
    static constexpr const char* RequestLogName = "backoffice.log";
    // What the demo back office keeps between runs (devices bound, passwords reset).
    static constexpr const char* DemoStateName = "backoffice-state.json";

    // The --data option when given, else the user's data folder (its demo subfolder for the
    // demo). Throws std::runtime_error when there is none.
    static std::filesystem::path Resolve(const std::optional<std::string>& dataOption, bool demo);

    // Creates the folder (and its parents); throws std::runtime_error with the reason.
    static void Create(const std::filesystem::path& folder);

    // Removes the settings, the keychain, the client's documents (pictures, their temporaries
    // and copies set aside), the request log and the demo back office's state, with the copies
    // of them set aside as unreadable and the temporaries of their writes, and only those, so a
    // mistyped --data never loses anything else: a documents folder keeps what is not the
    // client's, and goes only when nothing else is left.
    static void Clear(const std::filesystem::path& folder);

    // The first entry of the folder (a path relative to it) that the client did not make:
    // neither a store, a document, a copy set aside, a temporary, the lock nor the demo's
    // subfolder. nullopt when everything there is the client's own.
    static std::optional<std::string> Foreign(const std::filesystem::path& folder);
};

}  // namespace host
