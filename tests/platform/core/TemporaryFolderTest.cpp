#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/TemporaryFolder.h"
#include "tests/support/TestEnvironment.h"

using platform::TemporaryFolder;

// A TMPDIR that names no folder to write in is not used: the temporary folders go to /tmp, as
// the C library's do, rather than the program ending at its first web screen.
TEST(TemporaryFolderTest, ATmpdirThatNamesNoFolderFallsBackToTmp) {
    testsupport::TempFolder folder;
    const auto file = folder.Path() / "file";
    std::ofstream(file) << "x";
    const struct {
        const char* what;
        std::optional<std::string> tmpdir;
        std::string expected;
    } cases[] = {
        {"not set", std::nullopt, "/tmp"},
        {"a folder", folder.Path().string(), folder.Path().string()},
        {"nothing there", "/nonexistent", "/tmp"},
        {"empty", "", "/tmp"},
        {"a file", file.string(), "/tmp"},
        {"a relative path", "tmp", "/tmp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TemporaryFolder::Path(c.tmpdir ? c.tmpdir->c_str() : nullptr), c.expected) << c.what;
}
