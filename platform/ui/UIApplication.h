#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Dictionary.h"
#include "platform/core/Event.h"
#include "platform/core/NSObject.h"
#include "platform/core/RunLoop.h"

namespace platform {

class UIApplicationDelegate;
class UILocalNotification;
class UIWindow;

// The running application: its delegate, windows, icon badge, the URLs it asked the system
// to open, and its local notifications. One per running platform (UIKitState). Main thread
// only, except the Deliver operations and SharedApplication, which any thread may call.
class UIApplication : public NSObject {
  public:
    UIApplication() = default;
    ~UIApplication() override;

    static std::shared_ptr<UIApplication> SharedApplication();

    // The process entry: Launch, then run the main loop until it stops (returns 0). An
    // exception escaping the loop reaches the caller.
    static int Main(const std::vector<std::string>& args, const std::string& principalClassName,
                    const std::string& delegateClassName);
    // The process entry without the loop, for tests that pump it themselves: makes the
    // application (the principal class when one is named, else the shared application), makes
    // the delegate by its exported class name and calls its FinishedLaunching. Fails with
    // std::invalid_argument when a class is not exported or is not of the right kind.
    static std::shared_ptr<UIApplication> Launch(
        const std::vector<std::string>& args, const std::string& principalClassName,
        const std::string& delegateClassName, const std::optional<Dictionary>& launchOptions = std::nullopt);
    const std::vector<std::string>& Arguments() const { return arguments_; }

    std::shared_ptr<UIApplicationDelegate> Delegate() const { return delegate_; }
    void SetDelegate(std::shared_ptr<UIApplicationDelegate> delegate) { delegate_ = std::move(delegate); }

    // Visible windows in the order they were shown, and the key window.
    std::vector<std::shared_ptr<UIWindow>> Windows() const;
    std::shared_ptr<UIWindow> KeyWindow() const;
    void AddWindow(const std::shared_ptr<UIWindow>& window, bool makeKey);

    long ApplicationIconBadgeNumber() const { return badge_; }
    void SetApplicationIconBadgeNumber(long number) { badge_ = number; }

    // Hands the URL to the system, which the stand-in records. An empty or malformed URL is
    // refused: false, and a console line says so.
    bool OpenUrl(const std::string& url);
    static bool IsValidUrl(const std::string& url);
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

    // The phone keeps this many pending notifications of an application, the soonest to fire.
    static constexpr std::size_t MaxScheduledNotifications = 64;

    // A copy is scheduled. It is delivered when its fire date comes on the environment's
    // clock (at once, on the main loop, when the date has passed): it leaves the scheduled
    // list, joins the delivered list and goes to the delegate's ReceivedLocalNotification.
    // Of the pending ones only the MaxScheduledNotifications soonest are kept (of equal dates,
    // the earlier scheduled): one later than all of a full list is dropped, else the latest
    // makes room. As many overdue ones at most wait for the loop; more are dropped.
    void ScheduleLocalNotification(const std::shared_ptr<UILocalNotification>& notification);
    // Cancels the scheduled notification that is this object or has the same content.
    void CancelLocalNotification(const std::shared_ptr<UILocalNotification>& notification);
    void CancelAllLocalNotifications();
    // In the order they were scheduled.
    std::vector<std::shared_ptr<UILocalNotification>> ScheduledLocalNotifications() const;
    std::vector<std::shared_ptr<UILocalNotification>> DeliveredLocalNotifications() const {
        return delivered_;
    }

    // From the system, any thread; the delegate hears of each on the main loop.
    void DeliverDeviceToken(std::vector<std::uint8_t> token);
    void DeliverRegistrationFailure(std::string error);
    void DeliverRemoteNotification(const Dictionary& userInfo);
    // The application comes back to the foreground: the delegate's WillEnterForeground,
    // then WillEnterForegroundNotification.
    void DeliverWillEnterForeground();
    // The delegate's ReceiveMemoryWarning, then every loaded controller's DidReceiveMemoryWarning.
    void DeliverMemoryWarning();

    Event<> WillEnterForegroundNotification;
    // A local notification came due (before the delegate hears of it): what the system shows
    // of it, for whoever stands in for the phone's screen.
    Event<std::shared_ptr<UILocalNotification>> LocalNotificationDelivered;

  private:
    using ByFireDate = std::multimap<TimePoint, const UILocalNotification*>;
    struct Scheduled {
        std::shared_ptr<UILocalNotification> notification;
        RunLoop::TimerId timer;
        ByFireDate::iterator byFireDate;
    };

    void PostToDelegate(std::function<void(UIApplication&, UIApplicationDelegate&)> call);
    void Deliver(const std::shared_ptr<UILocalNotification>& notification);
    void Unschedule(const UILocalNotification* notification);
    void DeliverOverdue();

    std::vector<std::string> arguments_;
    std::shared_ptr<UIApplicationDelegate> delegate_;
    std::vector<std::weak_ptr<UIWindow>> windows_;
    std::weak_ptr<UIWindow> keyWindow_;
    long badge_ = 0;
    std::vector<std::string> openedUrls_;
    // In scheduling order, and found by object: cancelling or delivering each of many
    // notifications costs the same whatever their number.
    std::list<Scheduled> scheduled_;
    std::unordered_map<const UILocalNotification*, std::list<Scheduled>::iterator> scheduledIndex_;
    // The same by fire date (of equal dates, in scheduling order): the latest makes room.
    ByFireDate byFireDate_;
    // Overdue ones waiting for the loop to deliver them.
    std::vector<std::shared_ptr<UILocalNotification>> overdue_;
    std::vector<std::shared_ptr<UILocalNotification>> delivered_;
};

}  // namespace platform
