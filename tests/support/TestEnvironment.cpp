#include "tests/support/TestEnvironment.h"

#include <cstdlib>
#include <random>
#include <string>

namespace testsupport {

TempFolder::TempFolder() {
    std::random_device random;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        path_ = base / ("hrtest-" + std::to_string(random()) + std::to_string(random()));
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
    env_.reset();
    env_ = std::make_unique<platform::Environment>(MakeOptions());
}

std::filesystem::path TestEnvironment::BundleFolder() {
    const char* dir = std::getenv("HR_BUNDLE_DIR");
    return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::path();
}

platform::Environment::Options TestEnvironment::MakeOptions() const {
    platform::Environment::Options options;
    options.dataFolder = folder_.Path();
    options.bundleFolder = BundleFolder();
    options.virtualClock = virtualClock_;
    return options;
}

}  // namespace testsupport
