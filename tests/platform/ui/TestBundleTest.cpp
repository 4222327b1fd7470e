/*
 * Checks how the resource bundle is located from a program's path, first for the running test
 * binary and then for a temporary folder that becomes a build tree one piece at a time. In the
 * second test the order of steps matters, because each one adds part of what the lookup before it
 * lacked.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/store/Bundle.h"
#include "tests/support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;
using testsupport::TestEnvironment;

// A test program run by hand, without HR_BUNDLE_DIR, finds the bundle its build installed.
TEST(TestBundleTest, AProgramFindsTheBundleOfItsOwnBuildTree) {
    const auto program = fs::read_symlink("/proc/self/exe");
    const auto bundle = TestEnvironment::BuildTreeBundle(program);
    ASSERT_TRUE(fs::is_regular_file(bundle / platform::Bundle::InfoFileName)) << bundle;
    EXPECT_TRUE(fs::is_regular_file(bundle / "Images" / "TabHome.png")) << bundle;
    if (const char* named = std::getenv("HR_BUNDLE_DIR")) {
        EXPECT_EQ(fs::canonical(bundle), fs::canonical(named));
    }
    EXPECT_EQ(fs::canonical(TestEnvironment::BundleFolder()), fs::canonical(bundle));
}

TEST(TestBundleTest, OutsideABuildTreeOrWithoutItsBundleThereIsNone) {
    TempFolder tree;
    fs::create_directories(tree.Path() / "tests");
    EXPECT_EQ(TestEnvironment::BuildTreeBundle(tree.Path() / "tests" / "test_x"), fs::path());
    // The cache file alone is not enough: the lookup still gives an empty path until the bundle
    // folder holds its info file.
    std::ofstream(tree.Path() / "CMakeCache.txt") << "";
    EXPECT_EQ(TestEnvironment::BuildTreeBundle(tree.Path() / "tests" / "test_x"), fs::path());
    fs::create_directories(tree.Path() / "bundle");
    std::ofstream(tree.Path() / "bundle" / platform::Bundle::InfoFileName) << "";
    EXPECT_EQ(TestEnvironment::BuildTreeBundle(tree.Path() / "tests" / "test_x"), tree.Path() / "bundle");
}

}  // namespace
