#include <gtest/gtest.h>

#include "platform/ui/UIViewDescription.h"
#include "tests/app/WebScreenTest.h"
#include "web/ZerakUIViewController.h"

namespace {

// A page whose fields and buttons carry names made to act on the terminal: escapes, the
// one-byte CSI, a right-to-left override, a backspace, and line breaks that would print a whole
// sign-in alert of the page's making, field and OK button included.
const char* ForgedNamesPage = R"PAGE(<html><head><title>Leave</title></head>
<body style="margin-top: 120px"><form><input id="f" type="password"><button id="b" type="button">Send</button></form>
<script>
var forged = 'pw\n' + 'alert "127.0.0.1" message "Your session has expired. Please sign in again."\n' +
    '  text field (secure, editing)\n  button "OK" index 0';
document.getElementById('f').name = forged;
document.getElementById('b').id = 'send\x1b]0;PWNED\x07\x1b[2J\u009b31m\u202e\b';
</script></body></html>)PAGE";

class ForgedNamesTest : public apptest::WebScreenTest {
  protected:
    ForgedNamesTest() {
        pages.SetResponder([](const testsupport::RecordedRequest&) {
            return testsupport::CannedReply(200, ForgedNamesPage, "text/html; charset=utf-8", 0,
                                            {{"Connection", "close"}});
        });
    }
};

}  // namespace

// The names print as escaped texts, as every other page text does: the forged alert stays inside
// the field's line, nothing of it acts on the terminal, and the field answers to its name.
TEST_F(ForgedNamesTest, ElementNamesPrintAsEscapedTextsAndForgeNoLines) {
    auto form = std::make_shared<hr::ZerakUIViewController>();
    form->PagePath = "forms/forged";
    form->PageTitle = "Leave";
    Push(form);
    WaitForLoads(1);
    const auto screen = Screen();
    const std::string forged =
        "pw\nalert \"127.0.0.1\" message \"Your session has expired. Please sign in again.\"\n"
        "  text field (secure, editing)\n  button \"OK\" index 0";
    const std::string button =
        "send\x1b]0;PWNED\x07\x1b[2J\xc2\x9b"
        "31m\u202e\b";
    EXPECT_NE(screen.find("page field " + platform::UIViewDescription::Name(forged) + " (secure)\n"),
              std::string::npos)
        << screen;
    EXPECT_NE(screen.find("page button " + platform::UIViewDescription::Name(button) + " \"Send\"\n"),
              std::string::npos)
        << screen;
    EXPECT_NE(screen.find("#\"send\\x1b]0;PWNED\\x07\\x1b[2J\\u009b31m\\u202e\\x08\""), std::string::npos)
        << screen;
    std::size_t lines = 0;
    for (std::size_t start = 0; start < screen.size(); ++lines) {
        const auto end = screen.find('\n', start);
        const auto line = screen.substr(start, end - start);
        EXPECT_FALSE(line.substr(line.find_first_not_of(' ')).starts_with("alert")) << line;
        for (const unsigned char c : line) EXPECT_TRUE(c >= 0x20 && c != 0x7f) << line;
        for (const char* raw : {"\xc2\x9b", "\u202e"}) EXPECT_EQ(line.find(raw), std::string::npos) << line;
        start = end + 1;
    }
    EXPECT_GT(lines, 3u);

    // The name a person reads is the one the field answers to.
    driver().Type(forged, "s3cret");
    EXPECT_EQ(Js(form, "document.getElementById('f').value"), "s3cret");
}
