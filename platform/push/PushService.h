#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Dictionary.h"

namespace platform {

class Environment;
class NSObject;

// One call the application made to the push library, its arguments as a JSON array text.
struct PushCall {
    std::string name;
    std::string arguments;
    friend bool operator==(const PushCall&, const PushCall&) = default;
};

// The push library's configuration from the bundle's PushConfig.plist.
struct PushConfiguration {
    std::string appKey;
    std::string channel;
    bool production = false;
    friend bool operator==(const PushConfiguration&, const PushConfiguration&) = default;
};

// The push-notification library's stand-in for one environment: it records what the
// application asks of it, answers alias registrations, and hands device tokens and
// received notifications to the application's handlers. Everything it calls back runs on
// the environment's main run loop, posted, never inside the call that caused it.
class PushService {
  public:
    static constexpr const char* ConfigName = "PushConfig";
    static constexpr const char* ConfigType = "plist";

    static PushService& Current();
    explicit PushService(Environment& environment);

    // The library's calls (APService forwards here).
    void RegisterForRemoteNotificationTypes(int types, const std::set<std::string>& categories);
    // Reads the configuration from the bundle. Null: the application had no launch options.
    void SetupWithOption(const Dictionary* launchOptions);
    void ResetBadge();
    void RegisterDeviceToken(const std::vector<std::uint8_t>& token);
    // Answers through the main loop with object->PerformSelector(selector,
    // {int result, std::set<std::string> tags, std::string alias}); result 0 accepts.
    void SetAlias(const std::string& alias, const std::string& callbackSelector,
                  std::shared_ptr<NSObject> object);
    void HandleRemoteNotification(const Dictionary& userInfo);

    // The application's receivers of a device token and of received notifications.
    void SetDeviceTokenHandler(std::function<void(const std::vector<std::uint8_t>&)> handler);
    void SetNotificationHandler(std::function<void(const Dictionary&)> handler);

    // What the system would deliver; reaches the handlers through the main loop (dropped
    // when no handler is set by then).
    void DeliverDeviceToken(std::vector<std::uint8_t> token);
    void DeliverRemoteNotification(Dictionary userInfo);

    // Makes alias registrations answer this result code instead of 0.
    void SetForcedAliasResult(std::optional<int> result);

    std::vector<PushCall> Calls() const;
    // Nullopt until set-up has read a usable configuration (one with an application key).
    std::optional<PushConfiguration> Configuration() const;

  private:
    void Record(const std::string& name, const Dictionary& arguments);

    Environment& environment_;
    mutable std::mutex mutex_;
    std::vector<PushCall> calls_;
    std::optional<PushConfiguration> configuration_;
    std::optional<int> forcedAliasResult_;
    std::function<void(const std::vector<std::uint8_t>&)> deviceTokenHandler_;
    std::function<void(const Dictionary&)> notificationHandler_;
};

}  // namespace platform
