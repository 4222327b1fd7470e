#include "host/program/FrontEnd.h"

#include <algorithm>

#include "host/program/DeviceCommands.h"
#include "host/program/TypeTarget.h"
#include "platform/core/NSObject.h"
#include "platform/core/TerminalText.h"
#include "platform/core/TimeZone.h"
#include "platform/core/Utf8.h"
#include "platform/soap/CallsInFlight.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIBarItemView.h"
#include "platform/ui/UIKitState.h"
#include "platform/ui/UILocalNotification.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UIViewDescription.h"
#include "platform/ui/UIWindow.h"

namespace host {

namespace {

void CollectTabs(const std::shared_ptr<platform::UIView>& view,
                 std::vector<std::shared_ptr<platform::UIView>>& tabs) {
    if (view->Hidden()) return;
    if (std::dynamic_pointer_cast<platform::UIBarItemView>(view) && view->Describe().Kind == "tab")
        tabs.push_back(view);
    for (const auto& child : view->DriverChildren()) CollectTabs(child, tabs);
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> ScreenLines(const std::vector<std::string>& lines) {
    std::vector<std::string> screens;
    for (const auto& line : lines)
        if (line.find_first_not_of(' ') != std::string::npos &&
            line.compare(line.find_first_not_of(' '), 7, "screen ") == 0)
            screens.push_back(line);
    return screens;
}

std::string FireTime(const platform::UILocalNotification& notification) {
    return platform::TimeZone::Local().ToLocal(notification.FireDate()).ToString();
}

}  // namespace

FrontEnd::~FrontEnd() {
    if (auto application = watched_.lock()) application->LocalNotificationDelivered.Unsubscribe(watch_);
}

FrontEnd::FrontEnd(platform::Environment& environment, Options options, BusyProbe busy)
    : environment_(environment),
      options_(options),
      busy_(busy ? std::move(busy) : [] { return false; }),
      driver_(environment) {}

FrontEnd::Outcome FrontEnd::Perform(const std::string& line) {
    Watch();
    interrupted_ = false;
    Outcome outcome;
    performing_ = true;
    notices_.clear();
    struct Performing {
        bool& flag;
        platform::UIDriver& driver;
        ~Performing() {
            flag = false;
            driver.HoldPageReads(false);
        }
    } performing{performing_, driver_};
    // What the pages answer stands within the command while nothing changes them: a busy page
    // is asked no more often than the command needs.
    driver_.HoldPageReads(true);
    try {
        outcome.echo = Echo(line);
        const auto command = Command::Parse(line);
        if (!command) return outcome;
        switch (command->kind) {
            case Command::Kind::Help:
                outcome.text = Command::HelpText();
                return outcome;
            case Command::Kind::Quit:
                outcome.quit = true;
                return outcome;
            case Command::Kind::Notifications:
                outcome.text = Notifications();
                return outcome;
            default:
                // The command waits for what it starts, not for what the pages had under way.
                driver_.StartPageWaits();
                Execute(*command);
        }
        const std::string before = lastScreen_;
        bool cut = false;
        const std::string screen = SettledScreen(cut);
        // Said only when the wait was cut short: a client that had settled anyway shows its
        // screen as any command's.
        if (cut) {
            outcome.text = notices_ + "interrupted: the screen as it stands\n" + screen;
        } else {
            outcome.text =
                notices_ + (command->kind == Command::Kind::Type ? Changes(before, screen) : screen);
        }
    } catch (const CommandError& error) {
        outcome.failed = true;
        outcome.error = error.what();
    } catch (const platform::UIDriverError& error) {
        outcome.failed = true;
        outcome.error = error.what();
    }
    // One line, whatever the error quotes.
    if (outcome.failed) outcome.text = notices_ + platform::TerminalLine("error: " + outcome.error) + "\n";
    notices_.clear();
    return outcome;
}

void FrontEnd::Watch() {
    if (watching_) return;
    auto application = environment_.Service<platform::UIKitState>().Application();
    if (!application) return;
    watching_ = true;
    watched_ = application;
    watch_ = application->LocalNotificationDelivered += [this](const auto& notification) {
        if (notification)
            Notice("notification " + platform::UIViewDescription::Quote(notification->AlertBody()) + " at " +
                   FireTime(*notification) + "\n");
    };
}

void FrontEnd::Notice(const std::string& text) {
    if (!performing_ && sink_) {
        sink_(text);
    } else {
        notices_ += text;
    }
}

std::string FrontEnd::Notifications() {
    auto list = environment_.Service<platform::UIKitState>().Application()->ScheduledLocalNotifications();
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a->FireDate() < b->FireDate(); });
    if (list.empty()) return "no local notification is scheduled\n";
    std::string text =
        std::to_string(list.size()) + " scheduled local notification" + (list.size() == 1 ? "" : "s") + ":\n";
    for (const auto& notification : list)
        text += "  " + FireTime(*notification) + " " +
                platform::UIViewDescription::Quote(notification->AlertBody()) + "\n";
    return text;
}

std::string FrontEnd::Changes(const std::string& before, const std::string& after) const {
    const auto old = Lines(before);
    const auto now = Lines(after);
    if (old.empty() || ScreenLines(old) != ScreenLines(now)) return after;
    // The longest common run of lines; what is left of the new screen is what changed.
    std::vector<std::vector<std::size_t>> common(old.size() + 1, std::vector<std::size_t>(now.size() + 1, 0));
    for (std::size_t i = old.size(); i-- > 0;)
        for (std::size_t j = now.size(); j-- > 0;)
            common[i][j] =
                old[i] == now[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    const std::size_t kept = common[0][0];
    // Something vanished without a line in its place: the whole screen says it better.
    if (old.size() - kept > now.size() - kept) return after;
    std::string changed;
    for (std::size_t i = 0, j = 0; j < now.size();) {
        if (i < old.size() && old[i] == now[j]) {
            ++i;
            ++j;
        } else if (i < old.size() && common[i + 1][j] >= common[i][j + 1]) {
            ++i;
        } else {
            changed += now[j++] + "\n";
        }
    }
    return changed.empty() ? "the screen did not change\n" : changed;
}

std::string FrontEnd::Echo(const std::string& line) {
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') return {};
    // Before the command, on its own: what the pages answer stands for the echo's reads (the
    // field being edited, the field named).
    struct Holding {
        platform::UIDriver& driver;
        bool held;
        ~Holding() {
            if (held) driver.HoldPageReads(false);
        }
    } holding{driver_, !performing_};
    if (holding.held) driver_.HoldPageReads(true);
    try {
        if (const auto command = Command::Parse(line)) return Echo(line, *command);
    } catch (const CommandError&) {
        return UnreadableEcho(line);
    }
    return {};
}

std::string FrontEnd::UnreadableEcho(const std::string& line) {
    // A type line that does not read (blanks in an unquoted password, a quote left open) may
    // hold a secret: what follows the field is masked, whatever the field is; the first word
    // shows only when it names a field as a two-word line would (else it may be the secret's).
    auto word = [&](std::size_t from) {
        const auto start = line.find_first_not_of(" \t\r", from);
        if (start == std::string::npos) return std::pair{line.size(), line.size()};
        const auto end = line.find_first_of(" \t\r", start);
        return std::pair{start, end == std::string::npos ? line.size() : end};
    };
    const auto [commandStart, commandEnd] = word(0);
    if (!SameIgnoringCase(line.substr(commandStart, commandEnd - commandStart), "type"))
        return platform::BoundedText(line);
    std::string echo = "type";
    auto rest = commandEnd;
    const auto [fieldStart, fieldEnd] = word(commandEnd);
    auto field = line.substr(fieldStart, fieldEnd - fieldStart);
    if (field.size() > 1 && field[0] == '#') field.erase(0, 1);
    if (fieldEnd > fieldStart && line.find('"', fieldStart) >= fieldEnd &&
        word(fieldEnd).first < line.size() && Target({field, ""}).nameShown) {
        echo += " " + platform::BoundedText(line.substr(fieldStart, fieldEnd - fieldStart));
        rest = fieldEnd;
    }
    return echo + Masked(line, rest);
}

std::string FrontEnd::Masked(const std::string& line, std::size_t from) {
    const auto start = line.find_first_not_of(" \t\r", from);
    if (start == std::string::npos) return {};
    return " " + platform::MaskedText(std::string_view(line).substr(start));
}

std::string FrontEnd::Echo(const std::string& line, const Command& command) {
    // The line as the screen would print it: its control characters must not act on the terminal.
    if (command.kind != Command::Kind::Type) return platform::BoundedText(line);
    const auto target = Target(command.args);
    if (!target.secret) return platform::BoundedText(line);
    // A transcript shows a secret as the screen does.
    if (command.args.size() == 1) return "type " + platform::MaskedText(command.args[0]);
    if (target.nameShown)
        return "type " + platform::UIViewDescription::Quote(command.args[0]) + " " +
               platform::MaskedText(command.args[1]);
    // The first word may be the secret's too: all after the command is masked.
    const auto first = line.find_first_not_of(" \t\r");
    return "type" + Masked(line, line.find_first_of(" \t\r", first));
}

TypeTarget FrontEnd::Target(const std::vector<std::string>& words) {
    return TypeTarget::Resolve(environment_, driver_, words);
}

std::string FrontEnd::Screen() {
    bool cut = false;
    return SettledScreen(cut);
}

std::string FrontEnd::SettledScreen(bool& cut) {
    Watch();
    cut = WaitUntilQuiet();
    const bool settled = !driver_.Pages().loading;
    lastScreen_ = driver_.DescribeScreen();
    // Reading a page can find that it stopped answering: the end of its process belongs to the
    // screen of this command, once the pages have settled again.
    if (settled && driver_.Pages().loading) {
        cut = WaitUntilQuiet();
        lastScreen_ = driver_.DescribeScreen();
    }
    std::lock_guard lock(shownMutex_);
    shown_ = lastScreen_;
    return lastScreen_;
}

std::string FrontEnd::ShownScreen() const {
    std::lock_guard lock(shownMutex_);
    return shown_;
}

bool FrontEnd::WaitUntilQuiet() {
    driver_.Settle();
    auto& loop = environment_.MainLoop();
    // The pages report what they still await (a decision, a load's start or end), so the wait
    // ends with the engine's last report; a page that never finishes holds it only so long.
    const auto interrupted = [this] { return interrupted_.load(); };
    bool waited = false;
    const auto quiet = [&] {
        awaiting_ = busy_() ? Awaiting::Calls : driver_.Pages().loading ? Awaiting::Pages : Awaiting::Nothing;
        waited = waited || awaiting_ != Awaiting::Nothing;
        return awaiting_ == Awaiting::Nothing;
    };
    struct Settled {
        std::atomic<Awaiting>& awaiting;
        platform::UIDriver& driver;
        const bool& waited;
        ~Settled() {
            awaiting = Awaiting::Nothing;
            // Meanwhile the pages' own timers may have changed them: they are read afresh.
            if (waited) driver.ForgetPageReads();
        }
    } settled{awaiting_, driver_, waited};
    if (loop.RunUntil([&] { return interrupted() || quiet(); }, options_.pageTimeout)) return !quiet();
    return loop.RunUntil([&] { return interrupted() || !busy_(); }, options_.quietTimeout) && busy_();
}

std::string FrontEnd::Awaited() const {
    // A call under way is what holds the person, whether the main thread waits in it (the
    // directory) or for it.
    if (const auto call = platform::CallsInFlight::Oldest(); call && awaiting_.load() != Awaiting::Pages)
        return "the service call " + call->operation + " to " + call->address + " to answer";
    switch (awaiting_.load()) {
        case Awaiting::Calls:
            return "a service call to answer";
        case Awaiting::Pages:
            return "a page to load";
        case Awaiting::Nothing:
            break;
    }
    return "a call that holds the client";
}

void FrontEnd::Interrupt() {
    interrupted_ = true;
    // Wakes the loop, which then finds the wait over.
    environment_.MainLoop().Post([] {});
}

void FrontEnd::Left() {
    interrupted_ = false;
}

void FrontEnd::Execute(const Command& command) {
    switch (command.kind) {
        case Command::Kind::Tap:
            driver_.Tap(command.args[0]);
            break;
        case Command::Kind::Type:
            Type(command);
            break;
        case Command::Kind::Return:
            driver_.PressReturn();
            break;
        case Command::Kind::Button:
            ChooseButton(command.args[0]);
            break;
        case Command::Kind::Back:
            driver_.GoBack();
            break;
        case Command::Kind::Tab:
            ChooseTab(command.args[0]);
            break;
        case Command::Kind::Scroll:
            Scroll(command);
            break;
        case Command::Kind::Wait:
            Wait(command.duration);
            break;
        case Command::Kind::Foreground:
            driver_.EnterForeground();
            break;
        case Command::Kind::Pick:
            driver_.PickPicture(command.args[0]);
            break;
        case Command::Kind::Cancel:
            driver_.CancelImagePicker();
            break;
        case Command::Kind::Open:
            Open(command.args[0]);
            break;
        case Command::Kind::Locate:
        case Command::Kind::Scan:
            DeviceCommands::Perform(environment_, command.kind, command.args);
            break;
        case Command::Kind::Notifications:
        case Command::Kind::Help:
        case Command::Kind::Quit:
            break;
    }
}

void FrontEnd::Type(const Command& command) {
    const auto target = Target(command.args);
    if (!target.view) throw platform::UIDriverError(target.error);
    driver_.TypeInto(target.view, command.args.back());
}

void FrontEnd::ChooseButton(const std::string& name) {
    const auto alerts = driver_.Alerts();
    if (alerts.empty()) throw platform::UIDriverError("no alert or sheet is on the screen");
    const auto& buttons = alerts.front().Buttons;
    if (std::find(buttons.begin(), buttons.end(), name) != buttons.end()) return driver_.ChooseButton(name);
    for (const auto& title : buttons)
        if (SameIgnoringCase(title, name)) return driver_.ChooseButton(title);
    // The index the screen prints.
    if (const auto index = Command::Index(name)) return driver_.ChooseButton(*index);
    driver_.ChooseButton(name);
}

void FrontEnd::ChooseTab(const std::string& name) {
    driver_.Settle();
    std::vector<std::shared_ptr<platform::UIView>> tabs;
    for (const auto& window : platform::UIApplication::SharedApplication()->Windows())
        CollectTabs(window, tabs);
    if (tabs.empty()) throw platform::UIDriverError("no tab bar is on the screen");
    for (const auto& tab : tabs)
        if (tab->Describe().Text == name) return driver_.Tap(tab);
    for (const auto& tab : tabs)
        if (SameIgnoringCase(tab->Describe().Text, name)) return driver_.Tap(tab);
    // The index the screen prints.
    const auto number = Command::Index(name);
    if (!number || static_cast<std::size_t>(*number) >= tabs.size())
        throw platform::UIDriverError("the tab bar has no tab " + platform::UIViewDescription::Quote(name));
    driver_.Tap(tabs[static_cast<std::size_t>(*number)]);
}

void FrontEnd::Open(const std::string& className) {
    driver_.Settle();
    auto screen =
        std::dynamic_pointer_cast<platform::UIViewController>(platform::ClassRegistry::Create(className));
    if (!screen) {
        std::string names;
        for (const auto& name : platform::ClassRegistry::Names())
            if (std::dynamic_pointer_cast<platform::UIViewController>(platform::ClassRegistry::Create(name)))
                names += (names.empty() ? "" : ", ") + name;
        throw platform::UIDriverError("no screen is exported as " +
                                      platform::UIViewDescription::Quote(className) + "; the screens are " +
                                      names);
    }
    if (const auto needs = screenNeeds_ ? screenNeeds_(*screen) : std::string(); !needs.empty())
        throw platform::UIDriverError(platform::UIViewDescription::Quote(className) + " " + needs);
    auto window = platform::UIApplication::SharedApplication()->KeyWindow();
    auto controller = window ? window->RootViewController() : nullptr;
    // The navigation stack that shows: under what is presented, in the chosen tab.
    while (controller) {
        if (auto presented = controller->PresentedViewController()) {
            controller = presented;
        } else if (auto tabs = std::dynamic_pointer_cast<platform::UITabBarController>(controller)) {
            controller = tabs->SelectedViewController();
        } else if (auto stack = std::dynamic_pointer_cast<platform::UINavigationController>(controller);
                   stack &&
                   (std::dynamic_pointer_cast<platform::UITabBarController>(stack->TopViewController()) ||
                    std::dynamic_pointer_cast<platform::UINavigationController>(
                        stack->TopViewController()))) {
            controller = stack->TopViewController();
        } else {
            break;
        }
    }
    auto navigation = std::dynamic_pointer_cast<platform::UINavigationController>(controller);
    if (!navigation) throw platform::UIDriverError("no navigation stack is on the screen");
    navigation->PushViewController(screen, true);
    driver_.Settle();
    // A screen opened where its bar is hidden (over one that hides it as it goes) would leave
    // no way back.
    if (navigation->TopViewController() == screen && navigation->NavigationBarHidden()) {
        navigation->SetNavigationBarHidden(false, false);
        driver_.Settle();
    }
}

void FrontEnd::Scroll(const Command& command) {
    if (command.args.size() == 2) {
        driver_.ScrollTo(command.args[0], command.args[1]);
    } else {
        driver_.Scroll(command.args[0], {command.dx, command.dy});
    }
}

void FrontEnd::Wait(std::chrono::milliseconds duration) {
    // The clock moves ahead (the real one too), firing what comes due in order.
    environment_.MainLoop().Advance(duration);
}

}  // namespace host
