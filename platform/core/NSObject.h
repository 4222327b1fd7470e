#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// Base of objects the runtime reaches by name: actions bound by interface files and
// callbacks given as a selector and an object (alias registration) are looked up here.
class NSObject : public std::enable_shared_from_this<NSObject> {
  public:
    using SelectorArgs = std::vector<std::any>;
    using SelectorHandler = std::function<void(const SelectorArgs&)>;

    virtual ~NSObject() = default;

    // Makes a member reachable by its selector text, e.g. "aliasCallBack:tags:alias:".
    void ExportSelector(const std::string& selector, SelectorHandler handler);
    bool RespondsToSelector(const std::string& selector) const;
    // Throws std::invalid_argument for a selector the object does not export.
    void PerformSelector(const std::string& selector, const SelectorArgs& args = {});

    // The name the class is exported under (empty when it is not exported).
    virtual std::string ExportedClassName() const { return {}; }

  private:
    mutable std::mutex mutex_;
    std::map<std::string, SelectorHandler> selectors_;
};

// Exported classes by name, so that a class can be created from its name as the runtime would.
class ClassRegistry {
  public:
    using Factory = std::function<std::shared_ptr<NSObject>()>;
    static void Register(const std::string& name, Factory factory);
    static bool IsRegistered(const std::string& name);
    // Every exported name, in order.
    static std::vector<std::string> Names();
    // Null when no class is exported under the name.
    static std::shared_ptr<NSObject> Create(const std::string& name);
};

}  // namespace platform
