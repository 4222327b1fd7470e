/*
 * Calls object members by selector text and creates objects by class name. Both are maps from a
 * name to a stored function, each behind its own mutex: one per object for selectors, one for the
 * whole process for classes. A lookup copies the function under the lock and calls it after the
 * lock is released.
 */
#include "platform/core/NSObject.h"

#include <stdexcept>

namespace platform {

void NSObject::ExportSelector(const std::string& selector, SelectorHandler handler) {
    std::lock_guard lock(mutex_);
    // Exporting a selector again replaces its earlier handler.
    selectors_[selector] = std::move(handler);
}

bool NSObject::RespondsToSelector(const std::string& selector) const {
    std::lock_guard lock(mutex_);
    return selectors_.count(selector) != 0;
}

void NSObject::PerformSelector(const std::string& selector, const SelectorArgs& args) {
    // The handler runs from a copy, without the lock, so it may export or perform selectors on the
    // same object; the mutex is not recursive and would otherwise block it.
    SelectorHandler handler;
    {
        std::lock_guard lock(mutex_);
        auto it = selectors_.find(selector);
        if (it == selectors_.end())
            throw std::invalid_argument("unrecognized selector sent to instance: " + selector);
        handler = it->second;
    }
    handler(args);
}

namespace {
struct Registry {
    std::mutex mutex;
    std::map<std::string, ClassRegistry::Factory> factories;
};
// Built on first use, so a class can register from a static initializer in another source file,
// whatever order those run in.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}
}  // namespace

void ClassRegistry::Register(const std::string& name, Factory factory) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.factories[name] = std::move(factory);
}

bool ClassRegistry::IsRegistered(const std::string& name) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.factories.count(name) != 0;
}

std::vector<std::string> ClassRegistry::Names() {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    std::vector<std::string> names;
    for (const auto& entry : registry.factories) names.push_back(entry.first);
    return names;
}

std::shared_ptr<NSObject> ClassRegistry::Create(const std::string& name) {
    // As with selectors, the factory runs unlocked and may itself create or register classes.
    Factory factory;
    {
        auto& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        auto it = registry.factories.find(name);
        if (it == registry.factories.end()) return nullptr;
        factory = it->second;
    }
    return factory();
}

}  // namespace platform
