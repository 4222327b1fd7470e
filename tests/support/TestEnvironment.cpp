/*
 * Gives each test its own data folder and a platform environment running over it. The folder
 * object outlives the environment, including across a restart, so stored data stays for the second
 * start. Options are rebuilt for each start, with the bundle looked up again from the environment
 * variable or the running program's path.
 */
#include "tests/support/TestEnvironment.h"

#include <cstdlib>
#include <random>
#include <string>

#include "platform/store/Bundle.h"

namespace testsupport {

TempFolder::TempFolder() {
    std::random_device random;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        path_ = base / ("hrtest-" + std::to_string(random()) + std::to_string(random()));
        // False means the name already exists, so another is drawn; other failures throw.
        if (std::filesystem::create_directory(path_)) break;
    }
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

TestEnvironment::TestEnvironment(bool virtualClock) : virtualClock_(virtualClock) {
    env_ = std::make_unique<platform::Environment>(MakeOptions());
}

TestEnvironment::~TestEnvironment() {
    env_.reset();
}

void TestEnvironment::Restart() {
    // Ends the old environment first; assigning alone would construct the new one while the old
    // still held the folder.
    env_.reset();
    env_ = std::make_unique<platform::Environment>(MakeOptions());
}

std::filesystem::path TestEnvironment::BundleFolder() {
    const char* dir = std::getenv("HR_BUNDLE_DIR");
    if (dir != nullptr && *dir != '\0') return std::filesystem::path(dir);
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : BuildTreeBundle(program);
}

std::filesystem::path TestEnvironment::BuildTreeBundle(const std::filesystem::path& program) {
    std::error_code error;
    for (auto folder = program.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        // The build tree's top holds the cache, and the bundle the build installs beside it.
        if (std::filesystem::is_regular_file(folder / "CMakeCache.txt", error)) {
            const auto bundle = folder / "bundle";
            if (std::filesystem::is_regular_file(bundle / platform::Bundle::InfoFileName, error))
                return bundle;
            // The nearest cache decides: without a bundle beside it, the search does not go on to
            // outer folders.
            return {};
        }
        // The root is its own parent, so without this stop an absolute path would loop forever.
        if (folder == folder.root_path()) break;
    }
    return {};
}

platform::Environment::Options TestEnvironment::MakeOptions() const {
    platform::Environment::Options options;
    options.dataFolder = folder_.Path();
    options.bundleFolder = BundleFolder();
    options.virtualClock = virtualClock_;
    return options;
}

}  // namespace testsupport
