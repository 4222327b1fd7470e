#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>

#include "platform/core/Clock.h"
#include "platform/core/OwnFolder.h"
#include "platform/core/RunLoop.h"

namespace platform {

// One running instance of the platform: what the phone OS would be for the process.
// Tests make a fresh one per test (a "new start"); the hrclient program makes one.
// Services of the upper platform folders (settings store, keychain, application ...) hang
// off it through Service<T>(), so nothing in core needs to know them.
class Environment {
  public:
    struct Options {
        std::filesystem::path dataFolder;    // documents, settings and keychain live here
        std::filesystem::path bundleFolder;  // the application bundle (resources)
        bool virtualClock = false;
        TimePoint virtualStart = std::chrono::system_clock::from_time_t(1767225600);  // 2026-01-01
    };

    explicit Environment(Options options);
    ~Environment();
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    // The environment made last and still alive; throws when there is none.
    static Environment& Current();
    static bool HasCurrent();

    const Options& GetOptions() const { return options_; }
    const std::filesystem::path& DataFolder() const { return options_.dataFolder; }
    const std::filesystem::path& BundleFolder() const { return options_.bundleFolder; }
    static constexpr const char* DocumentsName = "Documents";
    std::filesystem::path DocumentsFolder() const;
    // The documents folder, or its sub-folder `sub`, reached without following a link (made
    // when missing); every write and delete there goes through it. Throws std::system_error.
    OwnFolder Documents(const std::filesystem::path& sub = {}) const;

    Clock& GetClock() { return *clock_; }
    RunLoop& MainLoop() { return *loop_; }
    // Null unless the environment runs on the virtual clock.
    VirtualClock* GetVirtualClock();

    // The one instance of T for this environment, made on first use with T(Environment&).
    template <typename T>
    T& Service() {
        std::lock_guard lock(servicesMutex_);
        auto it = services_.find(std::type_index(typeid(T)));
        if (it == services_.end()) {
            auto made = std::make_shared<T>(*this);
            it = services_.emplace(std::type_index(typeid(T)), Holder{made}).first;
            order_.push_back(std::type_index(typeid(T)));
        }
        return *std::static_pointer_cast<T>(it->second.object);
    }

    // Replaces (or installs) the instance of T, e.g. a test double.
    template <typename T>
    void SetService(std::shared_ptr<T> object) {
        std::lock_guard lock(servicesMutex_);
        auto key = std::type_index(typeid(T));
        if (services_.find(key) == services_.end()) order_.push_back(key);
        services_[key] = Holder{std::move(object)};
    }

  private:
    struct Holder {
        std::shared_ptr<void> object;
    };

    Options options_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<RunLoop> loop_;
    std::recursive_mutex servicesMutex_;
    std::map<std::type_index, Holder> services_;
    std::vector<std::type_index> order_;
    Environment* previous_ = nullptr;
};

}  // namespace platform
