#include "host/program/FrontEnd.h"

#include <algorithm>
#include <cctype>

#include "platform/core/NSObject.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIBarItemView.h"
#include "platform/ui/UIKitState.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIViewDescription.h"
#include "platform/ui/UIWindow.h"

namespace host {

namespace {

std::optional<long> Number(const std::string& text) {
    if (text.empty() || text.size() > 6 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return std::nullopt;
    return std::stol(text);
}

void CollectTabs(const std::shared_ptr<platform::UIView>& view,
                 std::vector<std::shared_ptr<platform::UIView>>& tabs) {
    if (view->Hidden()) return;
    if (std::dynamic_pointer_cast<platform::UIBarItemView>(view) && view->Describe().Kind == "tab")
        tabs.push_back(view);
    for (const auto& child : view->DriverChildren()) CollectTabs(child, tabs);
}

}  // namespace

FrontEnd::FrontEnd(platform::Environment& environment, Options options, BusyProbe busy)
    : environment_(environment),
      options_(options),
      busy_(busy ? std::move(busy) : [] { return false; }),
      driver_(environment) {}

FrontEnd::Outcome FrontEnd::Perform(const std::string& line) {
    Outcome outcome;
    try {
        const auto first = line.find_first_not_of(" \t\r");
        if (first != std::string::npos && line[first] != '#') outcome.echo = line;
        const auto command = Command::Parse(line);
        if (!command) return outcome;
        outcome.echo = Echo(line, *command);
        switch (command->kind) {
            case Command::Kind::Help:
                outcome.text = Command::HelpText();
                return outcome;
            case Command::Kind::Quit:
                outcome.quit = true;
                return outcome;
            default:
                Execute(*command);
        }
    } catch (const CommandError& error) {
        outcome.text = std::string("error: ") + error.what() + "\n";
        return outcome;
    } catch (const platform::UIDriverError& error) {
        outcome.text = std::string("error: ") + error.what() + "\n";
        return outcome;
    }
    outcome.text = Screen();
    return outcome;
}

std::string FrontEnd::Echo(const std::string& line, const Command& command) {
    if (command.kind != Command::Kind::Type) return line;
    const auto field = TypeTarget(command);
    if (!field || !field->SecureTextEntry()) return line;
    // A transcript shows a secret as the screen does.
    std::string masked;
    for (const unsigned char c : command.args.back())
        if ((c & 0xC0) != 0x80) masked += "\u2022";
    std::string echo = "type ";
    if (command.args.size() == 2) echo += platform::UIViewDescription::Quote(command.args[0]) + " ";
    return echo + masked;
}

std::shared_ptr<platform::UITextField> FrontEnd::TypeTarget(const Command& command) {
    const auto alerts = driver_.Alerts();
    const bool alertWithFields = !alerts.empty() && !alerts.front().Fields.empty();
    auto alertField = [&](long index) -> std::shared_ptr<platform::UITextField> {
        const auto& views = environment_.Service<platform::UIKitState>().AlertWindow()->Subviews();
        auto alert = views.empty() ? nullptr : std::dynamic_pointer_cast<platform::UIAlertView>(views.back());
        if (!alert) return nullptr;
        try {
            return alert->GetTextField(index);
        } catch (const std::out_of_range&) {
            return nullptr;
        }
    };
    if (command.args.size() == 2) {
        const auto index = Number(command.args[0]);
        if (alertWithFields && index) return alertField(*index);
        return driver_.Find<platform::UITextField>(command.args[0]);
    }
    if (alertWithFields) return alertField(0);
    return std::dynamic_pointer_cast<platform::UITextField>(
        environment_.Service<platform::UIKitState>().FirstResponder());
}

std::string FrontEnd::Screen() {
    WaitUntilQuiet();
    return driver_.DescribeScreen();
}

void FrontEnd::WaitUntilQuiet() {
    driver_.Settle();
    environment_.MainLoop().RunUntil([this] { return !busy_(); }, options_.quietTimeout);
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
        case Command::Kind::Help:
        case Command::Kind::Quit:
            break;
    }
}

void FrontEnd::Type(const Command& command) {
    const auto alerts = driver_.Alerts();
    const bool alertWithFields = !alerts.empty() && !alerts.front().Fields.empty();
    if (command.args.size() == 2) {
        const auto index = Number(command.args[0]);
        if (alertWithFields && index) {
            driver_.TypeInAlert(*index, command.args[1]);
        } else {
            driver_.Type(command.args[0], command.args[1]);
        }
        return;
    }
    const std::string& text = command.args[0];
    if (alertWithFields) {
        driver_.TypeInAlert(0, text);
        return;
    }
    if (!alerts.empty()) throw platform::UIDriverError("the " + alerts.front().Kind + " on top has no field");
    // The field being edited, by the name the driver knows it by.
    auto responder = environment_.Service<platform::UIKitState>().FirstResponder();
    std::string name;
    if (auto field = std::dynamic_pointer_cast<platform::UITextField>(responder)) {
        name = field->AccessibilityIdentifier().empty() ? field->Placeholder()
                                                        : field->AccessibilityIdentifier();
    } else if (std::dynamic_pointer_cast<platform::UITextView>(responder)) {
        name = responder->AccessibilityIdentifier();
    }
    if (!responder || name.empty() || driver_.Find(name) != responder)
        throw platform::UIDriverError("no field is being edited: name the field (type FIELD TEXT)");
    driver_.Type(name, text);
}

void FrontEnd::ChooseButton(const std::string& name) {
    const auto alerts = driver_.Alerts();
    if (alerts.empty()) throw platform::UIDriverError("no alert or sheet is on the screen");
    const auto& buttons = alerts.front().Buttons;
    const auto index = Number(name);
    if (std::find(buttons.begin(), buttons.end(), name) == buttons.end() && index) {
        driver_.ChooseButton(*index);
    } else {
        driver_.ChooseButton(name);
    }
}

void FrontEnd::ChooseTab(const std::string& name) {
    driver_.Settle();
    std::vector<std::shared_ptr<platform::UIView>> tabs;
    for (const auto& window : platform::UIApplication::SharedApplication()->Windows())
        CollectTabs(window, tabs);
    if (tabs.empty()) throw platform::UIDriverError("no tab bar is on the screen");
    for (const auto& tab : tabs)
        if (tab->Describe().Text == name) return driver_.Tap(tab);
    const auto number = Number(name);
    if (!number || *number < 1 || static_cast<std::size_t>(*number) > tabs.size())
        throw platform::UIDriverError("the tab bar has no tab \"" + name + "\"");
    driver_.Tap(tabs[static_cast<std::size_t>(*number) - 1]);
}

void FrontEnd::Open(const std::string& className) {
    driver_.Settle();
    auto screen =
        std::dynamic_pointer_cast<platform::UIViewController>(platform::ClassRegistry::Create(className));
    if (!screen) throw platform::UIDriverError("no screen is exported as \"" + className + "\"");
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
}

void FrontEnd::Wait(std::chrono::milliseconds duration) {
    auto& loop = environment_.MainLoop();
    if (environment_.GetVirtualClock() != nullptr) {
        loop.Advance(duration);
    } else {
        loop.RunUntil([] { return false; }, duration);
    }
}

}  // namespace host
