/*
 * Checks that an OwnFolder accepts only names that stay below its own folder, for writing and
 * deleting alike.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/core/OwnFolder.h"
#include "tests/support/TestEnvironment.h"

using platform::OwnFolder;

// A name handed to an own folder never reaches another folder, whoever made it up.
TEST(OwnFolderTest, ANameThatWouldReachAnotherFolderIsRefused) {
    testsupport::TempFolder folder;
    const OwnFolder documents(folder.Path(), "data/Documents");
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    // The second name starts inside but climbs out: its first ".." cancels PictureCache and the
    // next leaves Documents.
    for (const char* name : {"../escape.png", "PictureCache/../../escape.png", "..", ".", ""}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(documents.WriteAtomic(name, bytes), std::system_error);
        EXPECT_THROW(documents.Delete(name), std::system_error);
    }
    // This is where "../escape.png" would land, one level above data/Documents.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "data" / "escape.png"));
    documents.WriteAtomic("kept.png", bytes);
    EXPECT_EQ(std::filesystem::file_size(folder.Path() / "data" / "Documents" / "kept.png"), 3u);
}
