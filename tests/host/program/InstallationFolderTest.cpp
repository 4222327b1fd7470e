#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "host/program/InstallationFolder.h"
#include "tests/support/TestEnvironment.h"

// Starting afresh forgets what the stores kept, the copies set aside as unreadable (a
// keychain's may hold the saved password and the device identifier) and the temporaries an
// interrupted write left; nothing else of the folder.
TEST(InstallationFolderTest, StartingAfreshRemovesTheStoresTheirSetAsideCopiesAndTemporariesOnly) {
    testsupport::TempFolder folder;
    const auto& data = folder.Path();
    for (const char* name :
         {"Preferences.json", "Preferences.json.corrupt", "Preferences.json.tmp-1f2e", "Keychain.json",
          "Keychain.json.corrupt", "Keychain.json.tmp-00aa", "backoffice.log", "backoffice-state.json",
          "backoffice-state.json.corrupt", "backoffice-state.json.tmp-9", "notes.txt", "Keychain.json.bak",
          "hrclient.lock"})
        std::ofstream(data / name) << "x";
    std::filesystem::create_directories(data / "Documents" / "PictureCache");
    host::InstallationFolder::Clear(data);
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(data))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"notes.txt", "Keychain.json.bak", "hrclient.lock"}));
}
