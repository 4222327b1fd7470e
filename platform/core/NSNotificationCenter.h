#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/NSObject.h"

namespace platform {

class Environment;

// Named notifications within the application: a post runs, on the posting thread, every
// observer of that name in the order they were added. A service of the environment.
class NSNotificationCenter {
  public:
    using Observer = std::function<void(const std::string& name, const std::shared_ptr<NSObject>& object)>;
    using Token = std::uint64_t;

    explicit NSNotificationCenter(Environment&) {}

    // The running environment's centre.
    static NSNotificationCenter& DefaultCenter();

    Token AddObserver(const std::string& name, Observer observer);
    void RemoveObserver(Token token);
    void PostNotificationName(const std::string& name, const std::shared_ptr<NSObject>& object = nullptr);

  private:
    struct Entry {
        std::string name;
        Observer observer;
    };
    std::mutex mutex_;
    Token next_ = 0;
    std::map<Token, Entry> observers_;
};

}  // namespace platform
