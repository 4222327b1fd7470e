/*
 * Holds a process-wide table of view builders and runs one for a controller on request. Load looks
 * the builder up, gives it a default root view inside an InterfaceFile, and hands the finished
 * root to the owner.
 */
#include "platform/ui/InterfaceFiles.h"

#include <map>
#include <mutex>
#include <stdexcept>

#include "platform/ui/UIScreen.h"
#include "platform/ui/UIViewController.h"

namespace platform {
namespace {
struct Registry {
    std::mutex mutex;
    std::map<std::string, InterfaceFiles::Builder> builders;
};
Registry& TheRegistry() {
    // Created on the first call, so a Register from another file's static initializer finds it
    // ready.
    static Registry registry;
    return registry;
}
}  // namespace

void InterfaceFiles::Register(const std::string& name, Builder builder) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // A second registration under a name replaces the first.
    registry.builders[name] = std::move(builder);
}

bool InterfaceFiles::IsRegistered(const std::string& name) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.builders.count(name) != 0;
}

void InterfaceFiles::Load(const std::string& name, UIViewController& owner) {
    Builder builder;
    {
        auto& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        auto it = registry.builders.find(name);
        if (it == registry.builders.end())
            throw std::runtime_error("Could not load the interface file named " + name);
        // Copied so the builder runs without the lock; a builder that calls Load or Register would
        // otherwise deadlock on the mutex.
        builder = it->second;
    }
    auto root = std::make_shared<UIView>(UIScreen::MainScreen()->Bounds());
    root->SetBackgroundColor(UIColor::White());
    root->SetAutoresizingMask(UIViewAutoresizing::FlexibleDimensions);
    InterfaceFile file(owner, root);
    builder(file);
    // Read after the builder has run, since it may have replaced the root through SetView.
    owner.SetView(file.View());
}

}  // namespace platform
