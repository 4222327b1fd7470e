/*
 * Records the calls made to the push interface and supplies what comes back: tokens, notifications
 * and alias results reach their receivers as tasks posted to the environment's main loop. Calls in
 * go through Record, while the Deliver methods go the opposite way, to the handlers. mutex_ guards
 * the call list, the configuration, the handlers and the forced result, and is released before a
 * handler is called.
 */
#include "platform/push/PushService.h"

#include <any>

#include "platform/core/Console.h"
#include "platform/core/Environment.h"
#include "platform/core/NSObject.h"
#include "platform/store/Bundle.h"
#include "platform/store/PropertyList.h"

namespace platform {
namespace {

// Two lowercase digits a byte, high half first: {0x0A, 0xF0} gives "0af0".
std::string Hex(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (auto b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

// Once the list is read, only a missing, non-text or empty APP_KEY makes it unusable. CHANNEL and
// APS_FOR_PRODUCTION of the wrong type are passed over and leave the defaults.
std::optional<PushConfiguration> ReadConfiguration(Bundle& bundle) {
    const auto path = bundle.PathForResource(PushService::ConfigName, PushService::ConfigType);
    if (!path) return std::nullopt;
    const auto list = PropertyList::ReadFile(*path);
    if (!list || !list->is_object()) return std::nullopt;
    PushConfiguration configuration;
    const auto appKey = list->find("APP_KEY");
    if (appKey == list->end() || !appKey->is_string() || appKey->get<std::string>().empty())
        return std::nullopt;
    configuration.appKey = appKey->get<std::string>();
    const auto channel = list->find("CHANNEL");
    if (channel != list->end() && channel->is_string()) configuration.channel = channel->get<std::string>();
    const auto production = list->find("APS_FOR_PRODUCTION");
    if (production != list->end() && production->is_boolean())
        configuration.production = production->get<bool>();
    return configuration;
}

}  // namespace

PushService& PushService::Current() {
    return Environment::Current().Service<PushService>();
}

PushService::PushService(Environment& environment) : environment_(environment) {}

// Keeps the arguments as one line of JSON text, so types 5 with no categories is stored as [5,[]].
void PushService::Record(const std::string& name, const Dictionary& arguments) {
    std::lock_guard lock(mutex_);
    // Texts that are not UTF-8 are recorded with replacement characters rather than failing the call.
    calls_.push_back(PushCall{name, arguments.dump(-1, ' ', false, Dictionary::error_handler_t::replace)});
}

void PushService::RegisterForRemoteNotificationTypes(int types, const std::set<std::string>& categories) {
    Record("RegisterForRemoteNotificationTypes", Dictionary::array({types, categories}));
}

void PushService::SetupWithOption(const Dictionary* launchOptions) {
    // Null options are recorded as [null], which sets them apart from an empty dictionary.
    Record("SetupWithOption",
           Dictionary::array({launchOptions != nullptr ? *launchOptions : Dictionary(nullptr)}));
    auto configuration = ReadConfiguration(environment_.Service<Bundle>());
    if (!configuration) Console::WriteLine("push: no usable PushConfig.plist in the bundle");
    std::lock_guard lock(mutex_);
    // A failed read stores nullopt, so a configuration from an earlier call does not linger.
    configuration_ = std::move(configuration);
}

void PushService::ResetBadge() {
    Record("ResetBadge", Dictionary::array());
}

void PushService::RegisterDeviceToken(const std::vector<std::uint8_t>& token) {
    Record("RegisterDeviceToken", Dictionary::array({Hex(token)}));
}

void PushService::SetAlias(const std::string& alias, const std::string& callbackSelector,
                           std::shared_ptr<NSObject> object) {
    Record("SetAlias", Dictionary::array({alias, callbackSelector}));
    if (object == nullptr) return;
    // The result is fixed now, so a later SetForcedAliasResult has no effect on a callback already
    // posted. Without a forced value it is 0.
    int result = 0;
    {
        std::lock_guard lock(mutex_);
        if (forcedAliasResult_) result = *forcedAliasResult_;
    }
    // The task owns a reference to the object, which therefore lives until the callback has run.
    environment_.MainLoop().Post([object = std::move(object), callbackSelector, alias, result] {
        if (!object->RespondsToSelector(callbackSelector)) {
            Console::WriteLine("push: alias callback object does not respond to " + callbackSelector);
            return;
        }
        // The method gets an int, an empty set of strings and the alias, in that order, and must
        // unpack the std::any values as exactly these types.
        object->PerformSelector(callbackSelector,
                                {std::any(result), std::any(std::set<std::string>{}), std::any(alias)});
    });
}

void PushService::HandleRemoteNotification(const Dictionary& userInfo) {
    Record("HandleRemoteNotification", Dictionary::array({userInfo}));
}

void PushService::SetDeviceTokenHandler(std::function<void(const std::vector<std::uint8_t>&)> handler) {
    std::lock_guard lock(mutex_);
    deviceTokenHandler_ = std::move(handler);
}

void PushService::SetNotificationHandler(std::function<void(const Dictionary&)> handler) {
    std::lock_guard lock(mutex_);
    notificationHandler_ = std::move(handler);
}

void PushService::DeliverDeviceToken(std::vector<std::uint8_t> token) {
    // The handler is looked up when the task runs: one set after this call but before then still
    // gets the token, and with none set the token is dropped. The task holds a plain this, so the
    // service must outlive it.
    environment_.MainLoop().Post([this, token = std::move(token)] {
        std::function<void(const std::vector<std::uint8_t>&)> handler;
        {
            std::lock_guard lock(mutex_);
            handler = deviceTokenHandler_;
        }
        if (handler) handler(token);
    });
}

void PushService::DeliverRemoteNotification(Dictionary userInfo) {
    environment_.MainLoop().Post([this, userInfo = std::move(userInfo)] {
        std::function<void(const Dictionary&)> handler;
        {
            std::lock_guard lock(mutex_);
            handler = notificationHandler_;
        }
        if (handler) handler(userInfo);
    });
}

void PushService::SetForcedAliasResult(std::optional<int> result) {
    std::lock_guard lock(mutex_);
    forcedAliasResult_ = result;
}

// Returns a copy, so the caller can go through it while further calls are recorded.
std::vector<PushCall> PushService::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::optional<PushConfiguration> PushService::Configuration() const {
    std::lock_guard lock(mutex_);
    return configuration_;
}

}  // namespace platform
