#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/core/Console.h"
#include "platform/ui/UIWebView.h"
#include "tests/app/ConsoleLines.h"
#include "tests/support/TestEnvironment.h"

using namespace platform;

// GTK's own entry, declared here: the engine's headers are the engine host's alone.
extern "C" void gtk_widget_set_size_request(void* widget, int width, int height);

namespace {

// Standard error goes to a file while it lives.
class StandardErrorFile {
  public:
    StandardErrorFile() : saved_(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        std::FILE* file = std::fopen((folder_.Path() / "err").c_str(), "w");
        dup2(fileno(file), STDERR_FILENO);
        std::fclose(file);
    }
    ~StandardErrorFile() { Restore(); }
    std::string Text() {
        Restore();
        std::ifstream in(folder_.Path() / "err");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

  private:
    void Restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }
    testsupport::TempFolder folder_;
    int saved_;
};

}  // namespace

// What GTK, the engine and GLib say in this process reaches standard error only as console
// lines: a warning of GTK's own (a call it refuses), g_printerr and g_print, each line of
// them one console line, no blank one.
TEST(ToolkitLogTest, TheToolkitsWordsReachStandardErrorOnlyAsConsoleLines) {
    testsupport::TestEnvironment env;
    // The engine starts with the first web view.
    auto webView = std::make_shared<UIWebView>(CGRect(0, 0, 320, 480));
    apptest::ConsoleLines console;
    StandardErrorFile err;
    Console::SetPrefix("writer: ");
    gtk_widget_set_size_request(nullptr, 1, 1);
    g_printerr("said on standard error\n\n\tand a second line\n");
    g_print("said on standard output\n");
    Console::SetPrefix("");
    const std::string text = err.Text();

    const auto lines = console.Lines();
    ASSERT_EQ(lines.size(), 4u) << text;
    EXPECT_EQ(lines[0].rfind("Gtk-CRITICAL: gtk_widget_set_size_request: assertion", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "said on standard error");
    EXPECT_EQ(lines[2], "and a second line");
    EXPECT_EQ(lines[3], "said on standard output");
    std::istringstream written(text);
    int count = 0;
    for (std::string line; std::getline(written, line); ++count)
        EXPECT_EQ(line.rfind("writer: ", 0), 0u) << "written past the console: \"" << line << "\"";
    EXPECT_EQ(count, 4) << text;
}
