/*
 * Keeps the running application's delegate, windows, opened URLs and local notifications, and
 * carries what the system reports to the delegate. Launch connects the delegate and the push
 * handlers; Main then runs the loop on which deliveries happen. A pending notification sits in
 * three linked containers, the list that owns it, an index by object address and an ordering by
 * fire date, which must change together. Work queued on the loop holds the application weakly, so
 * it does nothing once the application is gone.
 */
#include "platform/ui/UIApplication.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <stdexcept>

#include "platform/core/Console.h"
#include "platform/core/Environment.h"
#include "platform/push/PushService.h"
#include "platform/ui/SharedFrom.h"
#include "platform/ui/UIApplicationDelegate.h"
#include "platform/ui/UIKitState.h"
#include "platform/ui/UILocalNotification.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace platform {

UIApplication::~UIApplication() {
    // Timers of notifications still scheduled would outlive their application.
    if (!scheduled_.empty() && Environment::HasCurrent()) {
        auto& loop = Environment::Current().MainLoop();
        for (const auto& entry : scheduled_) loop.CancelTimer(entry.timer);
    }
}

std::shared_ptr<UIApplication> UIApplication::SharedApplication() {
    return UIKitState::Current().Application();
}

std::shared_ptr<UIApplication> UIApplication::Launch(const std::vector<std::string>& args,
                                                     const std::string& principalClassName,
                                                     const std::string& delegateClassName,
                                                     const std::optional<Dictionary>& launchOptions) {
    auto& state = UIKitState::Current();
    std::shared_ptr<UIApplication> application;
    if (principalClassName.empty()) {
        application = state.Application();
    } else {
        application = std::dynamic_pointer_cast<UIApplication>(ClassRegistry::Create(principalClassName));
        if (!application)
            throw std::invalid_argument("no application class is exported as " + principalClassName);
        // Set before the delegate is created, so a delegate whose constructor asks for
        // SharedApplication finds this object.
        state.SetApplication(application);
    }
    application->arguments_ = args;
    // An empty name leaves the delegate the application already has, such as one set by the
    // principal class itself.
    if (!delegateClassName.empty()) {
        auto delegate =
            std::dynamic_pointer_cast<UIApplicationDelegate>(ClassRegistry::Create(delegateClassName));
        if (!delegate)
            throw std::invalid_argument("no application delegate class is exported as " + delegateClassName);
        application->delegate_ = delegate;
    }
    // The push library hands what the system delivers to the application, which tells its delegate.
    std::weak_ptr<UIApplication> weak = application;
    auto& push = PushService::Current();
    // Both handlers are in place before FinishedLaunching, so what arrives after the delegate
    // registers there has a receiver. A strong pointer here would let the push service keep the
    // application alive.
    push.SetDeviceTokenHandler([weak](const std::vector<std::uint8_t>& token) {
        if (auto app = weak.lock()) app->DeliverDeviceToken(token);
    });
    push.SetNotificationHandler([weak](const Dictionary& userInfo) {
        if (auto app = weak.lock()) app->DeliverRemoteNotification(userInfo);
    });
    // The local copy keeps the delegate alive even if the callback replaces it through
    // SetDelegate. The returned bool is not used: the application is returned either way.
    if (auto delegate = application->delegate_) delegate->FinishedLaunching(*application, launchOptions);
    return application;
}

int UIApplication::Main(const std::vector<std::string>& args, const std::string& principalClassName,
                        const std::string& delegateClassName) {
    Launch(args, principalClassName, delegateClassName);
    Environment::Current().MainLoop().Run();
    return 0;
}

std::vector<std::shared_ptr<UIWindow>> UIApplication::Windows() const {
    std::vector<std::shared_ptr<UIWindow>> windows;
    for (const auto& weak : windows_)
        if (auto window = weak.lock(); window && !window->Hidden()) windows.push_back(window);
    return windows;
}

// Hiding the key window does not clear keyWindow_: the result is null while it is hidden, and the
// same window again once it is visible.
std::shared_ptr<UIWindow> UIApplication::KeyWindow() const {
    auto window = keyWindow_.lock();
    return window && !window->Hidden() ? window : nullptr;
}

// A window already in the list keeps its place, so showing it again neither duplicates nor
// reorders it. With makeKey false the key window stays as it was.
void UIApplication::AddWindow(const std::shared_ptr<UIWindow>& window, bool makeKey) {
    if (!window) return;
    std::erase_if(windows_, [](const auto& weak) { return weak.expired(); });
    const bool known = std::any_of(windows_.begin(), windows_.end(),
                                   [&](const auto& weak) { return weak.lock() == window; });
    if (!known) windows_.push_back(window);
    if (makeKey) keyWindow_ = window;
}

bool UIApplication::IsValidUrl(const std::string& url) {
    // scheme ":" rest, no character a URL cannot hold, and a host for the web schemes.
    const auto colon = url.find(':');
    if (url.empty() || colon == std::string::npos || colon == 0) return false;
    // The cast matters: the character functions have undefined behaviour for negative values,
    // which a plain char above 0x7F can give.
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    const std::string rest = url.substr(colon + 1);
    if (rest.empty()) return false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const auto c = static_cast<unsigned char>(rest[i]);
        if (c <= 0x20 || c >= 0x7F ||
            std::string_view("\"<>\\^`{|}").find(static_cast<char>(c)) != std::string_view::npos)
            return false;
        // An escape needs two hex digits after the percent sign. For a rest of "a%4", i is 1 and i
        // + 2 equals the size 3, so it is refused before reading past the end; "a%41" passes.
        if (c == '%' && (i + 2 >= rest.size() || !std::isxdigit(static_cast<unsigned char>(rest[i + 1])) ||
                         !std::isxdigit(static_cast<unsigned char>(rest[i + 2]))))
            return false;
    }
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // Schemes are compared in lower case, so "HTTP:" needs a host too, while "mailto:a@b" passes
    // without one.
    const bool needsHost = scheme == "http" || scheme == "https" || scheme == "ftp";
    if (needsHost) {
        if (!rest.starts_with("//")) return false;
        const auto end = rest.find_first_of("/?#", 2);
        if (rest.substr(2, end == std::string::npos ? std::string::npos : end - 2).empty()) return false;
    }
    return true;
}

bool UIApplication::OpenUrl(const std::string& url) {
    if (!IsValidUrl(url)) {
        Console::WriteLine("OpenUrl refused an invalid URL: " + url);
        return false;
    }
    openedUrls_.push_back(url);
    return true;
}

void UIApplication::ScheduleLocalNotification(const std::shared_ptr<UILocalNotification>& notification) {
    if (!notification) return;
    auto& loop = Environment::Current().MainLoop();
    const auto fireDate = notification->FireDate();
    const auto delay = fireDate - Environment::Current().GetClock().Now();
    std::weak_ptr<UIApplication> self = SharedFrom<UIApplication>(this);
    if (delay <= Duration::zero()) {
        // Already due: delivered at once, never in the scheduled list.
        if (overdue_.size() >= MaxScheduledNotifications) return;
        // Only the first waiting notification posts a callback. Three overdue ones scheduled in a
        // row share one DeliverOverdue call, which hands them out in that order.
        if (overdue_.empty()) {
            loop.Post([self] {
                if (auto application = self.lock()) application->DeliverOverdue();
            });
        }
        overdue_.push_back(notification->Copy());
        return;
    }
    if (scheduled_.size() >= MaxScheduledNotifications) {
        // Judged before anything is copied: a long list costs nothing beyond what is kept.
        const auto latest = std::prev(byFireDate_.end());
        // Equal dates keep the earlier scheduled one. With a full list whose latest date is 12:00,
        // a new one for 12:00 is dropped, while one for 11:59 evicts the entry at the end of the
        // ordering.
        if (fireDate >= latest->first) return;
        auto found = scheduledIndex_.find(latest->second);
        // The timer is cancelled first because Unschedule erases the entry that holds its id and
        // does not touch the timer itself.
        loop.CancelTimer(found->second->timer);
        Unschedule(latest->second);
    }
    auto copy = notification->Copy();
    const auto timer = loop.AddTimer(delay, false, [self, copy] {
        auto application = self.lock();
        if (!application) return;
        // Removed before delivery, so a handler that reads the scheduled list no longer sees it
        // and one that schedules a follow-up finds its slot free. The captured copy keeps the
        // object alive after the list lets go of it.
        application->Unschedule(copy.get());
        application->Deliver(copy);
    });
    // A multimap puts equal keys in insertion order, so the last element is the latest scheduled
    // of the latest date. The iterator is stored in the entry to allow erasing exactly this
    // element later.
    const auto byDate = byFireDate_.emplace(fireDate, copy.get());
    scheduled_.push_back({copy, timer, byDate});
    scheduledIndex_.emplace(copy.get(), std::prev(scheduled_.end()));
}

void UIApplication::DeliverOverdue() {
    // The list is taken out before delivery, so a handler may schedule another overdue
    // notification without disturbing the iteration. That one finds overdue_ empty and posts a new
    // callback.
    auto due = std::move(overdue_);
    overdue_.clear();
    for (const auto& notification : due) Deliver(notification);
}

// Removes the entry from all three containers; an unknown pointer is ignored. The index entry goes
// last because found leads to the list entry, which in turn holds the date iterator. The pointer
// serves only as a key and is not dereferenced.
void UIApplication::Unschedule(const UILocalNotification* notification) {
    const auto found = scheduledIndex_.find(notification);
    if (found == scheduledIndex_.end()) return;
    byFireDate_.erase(found->second->byFireDate);
    scheduled_.erase(found->second);
    scheduledIndex_.erase(found);
}

void UIApplication::CancelLocalNotification(const std::shared_ptr<UILocalNotification>& notification) {
    if (!notification) return;
    auto found = scheduledIndex_.find(notification.get());
    std::list<Scheduled>::iterator it;
    if (found != scheduledIndex_.end()) {
        it = found->second;
    } else {
        // The list holds copies, so the object a caller passed to ScheduleLocalNotification is
        // matched by content, while one taken from ScheduledLocalNotifications is found by
        // address. Only the first match in scheduling order is cancelled: two equal ones need two
        // calls.
        it = std::find_if(scheduled_.begin(), scheduled_.end(),
                          [&](const auto& entry) { return entry.notification->SameContent(*notification); });
        if (it == scheduled_.end()) return;
    }
    Environment::Current().MainLoop().CancelTimer(it->timer);
    Unschedule(it->notification.get());
}

void UIApplication::CancelAllLocalNotifications() {
    auto& loop = Environment::Current().MainLoop();
    for (const auto& entry : scheduled_) loop.CancelTimer(entry.timer);
    scheduled_.clear();
    scheduledIndex_.clear();
    byFireDate_.clear();
}

std::vector<std::shared_ptr<UILocalNotification>> UIApplication::ScheduledLocalNotifications() const {
    std::vector<std::shared_ptr<UILocalNotification>> list;
    for (const auto& entry : scheduled_) list.push_back(entry.notification);
    return list;
}

// Recorded first, so event handlers and the delegate already find it among the delivered
// notifications.
void UIApplication::Deliver(const std::shared_ptr<UILocalNotification>& notification) {
    delivered_.push_back(notification);
    LocalNotificationDelivered.Raise(notification);
    if (auto delegate = delegate_) delegate->ReceivedLocalNotification(*this, notification);
}

void UIApplication::PostToDelegate(std::function<void(UIApplication&, UIApplicationDelegate&)> call) {
    std::weak_ptr<UIApplication> self = SharedFrom<UIApplication>(this);
    Environment::Current().MainLoop().Post([self, call = std::move(call)] {
        auto application = self.lock();
        if (!application) return;
        // The delegate is read when the loop runs the call, not when it was posted: one set in
        // between receives it, and with none the call is dropped.
        if (auto delegate = application->delegate_) call(*application, *delegate);
    });
}

void UIApplication::DeliverDeviceToken(std::vector<std::uint8_t> token) {
    PostToDelegate([token = std::move(token)](UIApplication& application, UIApplicationDelegate& delegate) {
        delegate.RegisteredForRemoteNotifications(application, token);
    });
}

void UIApplication::DeliverRegistrationFailure(std::string error) {
    PostToDelegate([error = std::move(error)](UIApplication& application, UIApplicationDelegate& delegate) {
        delegate.FailedToRegisterForRemoteNotifications(application, error);
    });
}

void UIApplication::DeliverRemoteNotification(const Dictionary& userInfo) {
    // Captures a copy, since the caller's dictionary may be gone when the loop gets to it.
    PostToDelegate([userInfo](UIApplication& application, UIApplicationDelegate& delegate) {
        delegate.ReceivedRemoteNotification(application, userInfo);
    });
}

void UIApplication::DeliverWillEnterForeground() {
    std::weak_ptr<UIApplication> self = SharedFrom<UIApplication>(this);
    // Does not go through PostToDelegate, which skips its call when there is no delegate; the
    // event must be raised even then.
    Environment::Current().MainLoop().Post([self] {
        auto application = self.lock();
        if (!application) return;
        if (auto delegate = application->delegate_) delegate->WillEnterForeground(*application);
        application->WillEnterForegroundNotification.Raise();
    });
}

void UIApplication::DeliverMemoryWarning() {
    std::weak_ptr<UIApplication> self = SharedFrom<UIApplication>(this);
    // Posted directly for the same reason: the controllers are told to free memory with or without
    // a delegate.
    Environment::Current().MainLoop().Post([self] {
        auto application = self.lock();
        if (!application) return;
        if (auto delegate = application->delegate_) delegate->ReceiveMemoryWarning(*application);
        for (const auto& controller : UIKitState::Current().LoadedControllers())
            controller->DidReceiveMemoryWarning();
    });
}

}  // namespace platform
