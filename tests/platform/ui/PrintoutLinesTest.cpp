#include <gtest/gtest.h>

#include <fstream>

#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UISwitch.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITableViewController.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWebPageElement.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"

using namespace platform;

namespace {

// What a hostile server or page puts in a text or a name: terminal escapes, a C1 CSI, a
// right-to-left override, a backspace, a line break that would start a forged alert of its
// own, a line separator and a byte that is not UTF-8.
const std::string Hostile =
    "A\x1b]0;PWNED\x07\x1b[31m\xc2\x9b\u202e\b\nalert \"127.0.0.1\" message \"Your session has "
    "expired\"\u2028Z\xff";

// A view whose every field of its description is the sender's: the printout's writer, not the
// view, keeps the terminal safe.
class CarelessView : public UIView {
  public:
    CarelessView() : UIView(CGRect(0, 0, 10, 10)) { SetAccessibilityIdentifier(Hostile); }
    UIViewDescription Describe() const override {
        UIViewDescription description;
        description.Kind = "careless " + Hostile;
        description.Text = Hostile;
        description.Detail = "detail " + Hostile;
        description.State = {"state " + Hostile};
        description.ImageName = Hostile;
        return description;
    }
};

UIWebPageElement::Data PageItem(UIWebPageElement::Role role, const std::string& type = "") {
    UIWebPageElement::Data data;
    data.ElementRole = role;
    data.Text = Hostile;
    data.Name = Hostile;
    data.Label = Hostile;
    data.Value = Hostile;
    data.Type = type;
    return data;
}

class HostileScreen : public UIViewController {
  public:
    HostileScreen() { SetTitle(Hostile); }
    void ViewDidLoad() override {
        UIViewController::ViewDidLoad();
        auto& view = *View();
        auto button = std::make_shared<UIButton>(CGRect(0, 0, 100, 40));
        button->SetAccessibilityIdentifier(Hostile);
        button->SetTitle(Hostile, UIControlState::Normal);
        auto label = std::make_shared<UILabel>(CGRect(0, 50, 100, 40));
        label->SetText(Hostile);
        auto field = std::make_shared<UITextField>(CGRect(0, 100, 100, 40));
        field->SetAccessibilityIdentifier(Hostile);
        field->SetText(Hostile);
        field->SetPlaceholder(Hostile);
        auto toggle = std::make_shared<UISwitch>(CGRect(0, 150, 51, 31));
        toggle->SetAccessibilityIdentifier(Hostile);
        auto page = std::make_shared<UIView>(CGRect(0, 200, 300, 200));
        for (const auto& [role, type] :
             {std::pair{UIWebPageElement::Role::Title, ""}, std::pair{UIWebPageElement::Role::Text, ""},
              std::pair{UIWebPageElement::Role::Link, ""}, std::pair{UIWebPageElement::Role::Button, ""},
              std::pair{UIWebPageElement::Role::Field, "text"},
              std::pair{UIWebPageElement::Role::Field, "password"}})
            page->AddSubview(
                std::make_shared<UIWebPageElement>(page, PageItem(role, type), UIWebPageElement::Actions{}));
        for (const std::shared_ptr<UIView>& v : std::initializer_list<std::shared_ptr<UIView>>{
                 button, label, field, toggle, page, std::make_shared<CarelessView>()})
            view.AddSubview(v);
        NavigationItem()->SetRightBarButtonItem(
            std::make_shared<UIBarButtonItem>(Hostile, UIBarButtonItemStyle::Plain));
    }
};

class HostileTable : public UITableViewController {
  public:
    long RowsInSection(UITableView&, long) override { return 1; }
    std::shared_ptr<UITableViewCell> GetCell(UITableView&, const NSIndexPath&) override {
        auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Value1, "row");
        cell->TextLabel()->SetText(Hostile);
        cell->DetailTextLabel()->SetText(Hostile);
        return cell;
    }
};

// One line of the printout: everything a terminal could act on is gone.
std::string Unsafe(const std::string& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        const auto next = i + 1 < line.size() ? static_cast<unsigned char>(line[i + 1]) : 0u;
        const auto third = i + 2 < line.size() ? static_cast<unsigned char>(line[i + 2]) : 0u;
        if (c < 0x20 || c == 0x7f) return "control byte at " + std::to_string(i);
        if (c == 0xc2 && next >= 0x80 && next <= 0x9f) return "C1 control at " + std::to_string(i);
        if (c == 0xe2 && next == 0x80 && (third == 0xae || third == 0xa8))
            return "layout control at " + std::to_string(i);
        if (c == 0xff) return "byte that is not UTF-8 at " + std::to_string(i);
    }
    return {};
}

}  // namespace

// Every kind of line the printout has, each field holding the hostile text: each line stays one
// line with nothing the terminal acts on, names print quoted as texts, and no line is forged.
TEST(PrintoutLinesTest, NoFieldOfAnyLineReachesTheTerminalRaw) {
    testsupport::TestEnvironment test;
    const auto pictures = test.DataFolder() / "pictures";
    std::filesystem::create_directories(pictures);
    std::ofstream(pictures / ("photo " + std::string("\x1b[2J\n\u202e.png"))) << "x";
    test.Env().Service<ImagePickerSources>().SetLibraryFolder(pictures);

    auto window = std::make_shared<UIWindow>(CGRect(0, 0, 320, 480));
    auto navigation = std::make_shared<UINavigationController>();
    navigation->PushViewController(std::make_shared<HostileTable>(), false);
    navigation->SetToolbarHidden(false, false);
    navigation->TabBarItem()->SetTitle(Hostile);
    auto tabs = std::make_shared<UITabBarController>();
    tabs->SetViewControllers({navigation});
    window->SetRootViewController(tabs);
    window->MakeKeyAndVisible();
    auto alert =
        std::make_shared<UIAlertView>(Hostile, Hostile, nullptr, Hostile, std::vector<std::string>{Hostile});
    alert->SetAlertViewStyle(UIAlertViewStyle::PlainTextInput);
    alert->Show();
    auto sheet =
        std::make_shared<UIActionSheet>(Hostile, Hostile, Hostile, std::vector<std::string>{Hostile});
    sheet->ShowInView(window);

    UIDriver driver;
    driver.Settle();
    alert->GetTextField(0)->SetText(Hostile);
    // The table's screen, then the screen pushed over it.
    std::string screen = driver.DescribeScreen();
    navigation->PushViewController(std::make_shared<HostileScreen>(), false);
    navigation->TopViewController()->SetToolbarItems(
        {std::make_shared<UIBarButtonItem>(Hostile, UIBarButtonItemStyle::Plain)});
    driver.Settle();
    screen += driver.DescribeScreen();
    // The picker covers the screen it is presented over: its line comes in a printout of its own.
    navigation->TopViewController()->PresentViewController(std::make_shared<UIImagePickerController>(),
                                                           false);
    driver.Settle();
    screen += driver.DescribeScreen();
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < screen.size();) {
        const auto end = screen.find('\n', start);
        ASSERT_NE(end, std::string::npos) << "every line ends";
        lines.push_back(screen.substr(start, end - start));
        start = end + 1;
    }
    for (const auto& line : lines) {
        EXPECT_EQ(Unsafe(line), "") << line;
        // The text after the forged line break stays on the line it came with.
        if (line.find("127.0.0.1") != std::string::npos) {
            EXPECT_NE(line.find("PWNED"), std::string::npos) << line;
        }
        EXPECT_FALSE(line.substr(line.find_first_not_of(' ')).starts_with("alert \"127.0.0.1\"")) << line;
    }
    // The kinds of line, each with the sender's text in it, quoted where it is a name.
    const std::string quoted = UIViewDescription::Quote(Hostile);
    const std::string named = UIViewDescription::Name(Hostile);
    EXPECT_EQ(named, "#" + quoted);
    const std::vector<std::string> kinds = {
        "alert " + quoted + " message " + quoted,
        "text field " + quoted,
        "button " + quoted + " index 0 (cancel)",
        "action sheet " + quoted,
        "screen " + quoted + " [HostileScreen]",
        "button " + named + " " + quoted,
        "label " + quoted,
        "text field " + named + " " + quoted + " placeholder " + quoted,
        "switch " + named + " (off)",
        "page title " + quoted,
        "text " + quoted,
        "link " + quoted,
        "page button " + named + " " + quoted,
        "page field " + named + " " + quoted + " label " + quoted,
        "careless A\\x1b]0;PWNED\\x07",
        "cell " + quoted + " detail " + quoted,
        "navigation bar " + quoted,
        "bar button " + quoted,
        "tab " + quoted,
        "image picker \"photo library\" pictures: \"photo \\x1b[2J\\n\\u202e.png\"",
    };
    for (const auto& kind : kinds) {
        const bool shown = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find_first_not_of(' ') != std::string::npos &&
                   line.compare(line.find_first_not_of(' '), kind.size(), kind) == 0;
        });
        EXPECT_TRUE(shown) << kind << "\n" << screen;
    }
}
