/*
 * Checks the text functions behind the page bridge as plain calls, with no web view: splitting a
 * bridge address, comparing origins, and turning values into script literals, address parts and
 * filled templates.
 */
#include <gtest/gtest.h>

#include "web/WebBridge.h"

namespace {

using namespace hr::webbridge;

TEST(WebBridgeTest, TheCommandIsTheThirdPieceOfABridgeAddressOnly) {
    const struct {
        std::string address;
        std::string scheme;
        bool bridge;
        std::string command;
    } cases[] = {
        {"hrapp://takephoto/1/2", "hrapp", true, "takephoto"},
        {"hrapp://viewattachment", "hrapp", true, "viewattachment"},
        {"hrapp://back?x=1", "hrapp", true, "back?x=1"},  // a query belongs to the command piece
        {"hrapp:///back", "hrapp", true, ""},
        {"hrapp:back", "hrapp", true, ""},                // fewer than three pieces: no command
        {"hrapp:/back", "hrapp", true, ""},
        {"HRAPP://back/", "HRAPP", false, ""},            // the scheme compares exactly
        {"http://host/back/", "http", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const auto parsed = ParseBridgeAddress(c.address, c.scheme, "hrapp");
        EXPECT_EQ(parsed.IsBridge, c.bridge);
        EXPECT_EQ(parsed.Command, c.command);
    }
}

TEST(WebBridgeTest, OnlyTheSameSchemeHostAndPortIsTheSameOrigin) {
    const std::string base = "http://127.0.0.1:8080/forms/";
    EXPECT_TRUE(SameOrigin("http://127.0.0.1:8080/forms/form?x=1", base));
    EXPECT_TRUE(SameOrigin("HTTP://user@127.0.0.1:8080#top", base));
    // Host letter case is ignored, and a missing port counts as 80 for http.
    EXPECT_TRUE(SameOrigin("http://Example.com/a", "http://example.com:80/"));
    EXPECT_FALSE(SameOrigin("http://127.0.0.1:8081/forms/form", base));
    EXPECT_FALSE(SameOrigin("https://127.0.0.1:8080/forms/form", base));
    EXPECT_FALSE(SameOrigin("http://127.0.0.1.evil:8080/", base));
    EXPECT_FALSE(SameOrigin("http://evil@127.0.0.2:8080/", base));
    EXPECT_FALSE(SameOrigin("about:blank", base));
    EXPECT_FALSE(SameOrigin("http://127.0.0.1:8080/", ""));
}

TEST(WebBridgeTest, PageValuesAreStringLiteralsAndAddressValuesAreEscaped) {
    EXPECT_EQ(ScriptString(R"(a "b" 'c' \d)"), R"("a \"b\" 'c' \\d")");
    // The expected text is a raw string, so it holds a backslash and "u2028" where the input holds
    // the separator character itself.
    EXPECT_EQ(ScriptString("line\u2028para\u2029</script>\n"), R"("line\u2028para\u2029</script>\n")");
    EXPECT_EQ(ScriptString("\xff"), "\"\xEF\xBF\xBD\"");
    EXPECT_EQ(PercentEncode("a b/c?d=e&f~_.-\xC3\xA9"), "a%20b%2Fc%3Fd%3De%26f~_.-%C3%A9");
    // Inserted values are not scanned again: the second value "{}" stays as text.
    EXPECT_EQ(FormatText("f({}, {});", {"1", "{}"}), "f(1, {});");
    EXPECT_EQ(FormatText("{}{}", {"http://h/"}), "http://h/");
}

}  // namespace
