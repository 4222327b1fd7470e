/*
 * Checks the command language of the program's scripts one line at a time. Command::Parse gives
 * nothing for a line without a command, throws CommandError for one it cannot read, and otherwise
 * returns a kind with its arguments, plus dx and dy for scroll and a duration for wait.
 * Command::Split, which cuts a line into words, is checked by itself. Most tests walk a table of
 * lines, so a new spelling is one more row.
 */
#include <gtest/gtest.h>

#include "host/program/Command.h"

using host::Command;
using host::CommandError;
using Kind = host::Command::Kind;
using namespace std::chrono_literals;

// An unquoted tap joins its words into one name ("tap Sign in" gives "Sign in"), while type splits
// a view name from its text, or takes the text alone. An unquoted leading # is dropped; inside
// quotes it belongs to the name. locate and scan keep the command word as args[0], so their real
// arguments start at args[1].
TEST(CommandTest, ReadsEachCommandWithItsArguments) {
    struct Case {
        std::string line;
        Kind kind;
        std::vector<std::string> args;
    };
    const std::vector<Case> cases = {
        {"tap btnLogin", Kind::Tap, {"btnLogin"}},
        {"tap #btnLogin", Kind::Tap, {"btnLogin"}},
        {"tap Sign in", Kind::Tap, {"Sign in"}},
        {"tap \"Sign in\"", Kind::Tap, {"Sign in"}},
        {"tap \"#1 pick\"", Kind::Tap, {"#1 pick"}},
        {"  type   txtUserName alice ", Kind::Type, {"txtUserName", "alice"}},
        {"type #txtPassword \"two words\"", Kind::Type, {"txtPassword", "two words"}},
        {"type \"say \\\"hi\\\"\"", Kind::Type, {"say \"hi\""}},
        // Only \" and \\ are escapes; any other backslash is text.
        {"type \"pa\\ss\"", Kind::Type, {"pa\\ss"}},
        {"type \"C:\\\\new\\n\"", Kind::Type, {"C:\\new\\n"}},
        {"type pa\\ss", Kind::Type, {"pa\\ss"}},
        {"notifications", Kind::Notifications, {}},
        {"type \"\"", Kind::Type, {""}},
        {"return", Kind::Return, {}},
        {"button OK", Kind::Button, {"OK"}},
        {"button 1", Kind::Button, {"1"}},
        {"back", Kind::Back, {}},
        {"tab Settings", Kind::Tab, {"Settings"}},
        {"foreground", Kind::Foreground, {}},
        {"help", Kind::Help, {}},
        {"quit", Kind::Quit, {}},
        {"pick portrait.png", Kind::Pick, {"portrait.png"}},
        {"pick \"My pictures/a b.jpg\"", Kind::Pick, {"My pictures/a b.jpg"}},
        {"cancel", Kind::Cancel, {}},
        {"open Zerakmoor_ChangeLanguageController", Kind::Open, {"Zerakmoor_ChangeLanguageController"}},
        {"locate 39.9 116.4 12", Kind::Locate, {"locate", "39.9", "116.4", "12"}},
        {"locate off", Kind::Locate, {"locate", "off"}},
        {"scan \"codes/a b.png\"", Kind::Scan, {"scan", "codes/a b.png"}},
        // Command words ignore letter case, as names do.
        {"QUIT", Kind::Quit, {}},
        {"Tap Submit", Kind::Tap, {"Submit"}},
        // A script saved with CR LF line ends: the CR is no part of the command.
        {"type txtName \"Anna Maria\"\r", Kind::Type, {"txtName", "Anna Maria"}},
        {"tap \"Sign in\"\r", Kind::Tap, {"Sign in"}},
        {"pick \"a b.jpg\"\r", Kind::Pick, {"a b.jpg"}},
        {"type \"\"\r", Kind::Type, {""}},
        {"type \"two\rlines\"\r", Kind::Type, {"two\rlines"}},
        {"back\r", Kind::Back, {}},
    };
    for (const auto& c : cases) {
        const auto command = Command::Parse(c.line);
        // ASSERT, not EXPECT: the next lines dereference the result, which is empty when the line
        // counts as no command.
        ASSERT_TRUE(command) << c.line;
        EXPECT_EQ(command->kind, c.kind) << c.line;
        EXPECT_EQ(command->args, c.args) << c.line;
    }
}

// args[0] is the scroll view, empty when none is named, and args[1] the view after "to". One
// trailing number is dy, two are dx and dy, and the words before them form the name: "menu list 0
// 80" is "menu list" with dx 0 and dy 80. A quoted "to" is a name, not the keyword.
TEST(CommandTest, ScrollTakesADistanceOrAViewAndOptionallyTheScrollView) {
    struct Case {
        std::string line;
        std::vector<std::string> args;
        double dx, dy;
    };
    const std::vector<Case> cases = {
        {"scroll 200", {""}, 0, 200},
        {"scroll -50.5", {""}, 0, -50.5},
        {"scroll 10 200", {""}, 10, 200},
        {"scroll #scrollView 120", {"scrollView"}, 0, 120},
        {"scroll menu list 0 80", {"menu list"}, 0, 80},
        {"scroll to Branches", {"", "Branches"}, 0, 0},
        {"scroll scrollView to Exception records", {"scrollView", "Exception records"}, 0, 0},
        {"scroll to \"to\"", {"", "to"}, 0, 0},
    };
    for (const auto& c : cases) {
        const auto command = Command::Parse(c.line);
        ASSERT_TRUE(command) << c.line;
        EXPECT_EQ(command->kind, Kind::Scroll) << c.line;
        EXPECT_EQ(command->args, c.args) << c.line;
        // Exact comparison works since each distance in the table, -50.5 included, has an exact
        // binary form.
        EXPECT_EQ(command->dx, c.dx) << c.line;
        EXPECT_EQ(command->dy, c.dy) << c.line;
    }
    for (const char* line : {"scroll", "scroll down", "scroll to", "scroll 1e9", "scroll nan"})
        EXPECT_THROW(Command::Parse(line), CommandError) << line;
}

// 0.35 has no exact binary form, so 350 ms also shows that the conversion loses no millisecond.
TEST(CommandTest, WaitTakesSecondsWithFractions) {
    EXPECT_EQ(Command::Parse("wait 5")->duration, 5000ms);
    EXPECT_EQ(Command::Parse("wait 0.35")->duration, 350ms);
    EXPECT_EQ(Command::Parse("wait 0")->duration, 0ms);
}

// A # opens a comment at the start of the line, after blanks too; later in the line it marks a
// name, as in "tap #btnLogin".
TEST(CommandTest, BlankLinesAndCommentsAreNoCommands) {
    EXPECT_FALSE(Command::Parse(""));
    EXPECT_FALSE(Command::Parse("   \r"));
    EXPECT_FALSE(Command::Parse("# sign in as alice"));
    EXPECT_FALSE(Command::Parse("  # indented"));
}

// Quotes must enclose a whole word, and the command word takes none. pick wants a name with blanks
// quoted, where tap would join the words. Empty names are refused, although type accepts an empty
// text.
TEST(CommandTest, RefusesLinesItCannotRead) {
    const std::vector<std::string> lines = {
        "jump",           "\"tap\" x",   "tap",         "type",        "type a b c", "type \"open",
        "tap a\"b",       "type \"a\"b", "wait",        "wait soon",   "wait -1",    "wait 1e9",
        "wait nan",       "back now",    "quit please", "tap a \"b\"", "button",     "notifications 2",
        "pick",           "pick a b",    "cancel now",  "open",        "tap \"\"",   "button \"\"",
        "scroll to \"\"",
    };
    for (const auto& line : lines) EXPECT_THROW(Command::Parse(line), CommandError) << line;
}

TEST(CommandTest, ErrorsNameWhatIsWrong) {
    struct Case {
        std::string line;
        std::string message;
    };
    // The rows with a NUL pass their length (10 or 14 bytes), because a string built from the
    // literal alone would end at the NUL.
    const std::vector<Case> cases = {
        {"tap \"\"", "tap needs a name, not \"\""},
        {"wait 86401", "wait takes at most 86400 seconds (a day), not \"86401\""},
        {"wait soon", "wait needs a number of seconds, not \"soon\""},
        // What the line holds is quoted as the screen quotes texts, so no byte of it acts on the
        // terminal and no NUL cuts the message short.
        {std::string("da\x1b[2J\0nce", 10), "unknown command \"da\\x1b[2J\\x00nce\" (try help)"},
        {"wait \"\u202e9\"", "wait needs a number of seconds, not \"\\u202e9\""},
        {std::string("pick \"a\0b.png\"", 14), "no file name holds a NUL: \"a\\x00b.png\""},
        {std::string("scan \"a\0b.png\"", 14), "no file name holds a NUL: \"a\\x00b.png\""},
    };
    // The message is compared, so the error is caught by hand; ADD_FAILURE reports a line that
    // parses after all.
    for (const auto& c : cases) {
        try {
            Command::Parse(c.line);
            ADD_FAILURE() << c.line;
        } catch (const CommandError& error) {
            EXPECT_EQ(error.what(), c.message) << c.line;
        }
    }
    // The limit itself is allowed: 86400 s is 86400000 ms, and 86401 above is the first whole
    // second refused.
    EXPECT_EQ(Command::Parse("wait 86400")->duration, 86400000ms);
}

// A quoted empty text remains a word of its own, and a CR after the closing quote adds none.
TEST(CommandTest, SplitsAsTheScreenQuotes) {
    EXPECT_EQ(Command::Split("a \"b c\" \"\" d"), (std::vector<std::string>{"a", "b c", "", "d"}));
    EXPECT_EQ(Command::Split("a \"b c\"\r"), (std::vector<std::string>{"a", "b c"}));
}

// A name the printout quotes (#"two words", #"a\"b") is named as it printed.
TEST(CommandTest, NamesAnOutletAsThePrintoutQuotesIt) {
    const struct {
        std::string line;
        Kind kind;
        std::vector<std::string> args;
    } cases[] = {
        {"tap #\"two words\"", Kind::Tap, {"two words"}},
        {"tap #\"say \\\"hi\\\"\"", Kind::Tap, {"say \"hi\""}},
        {"type #\"pass word\" secret", Kind::Type, {"pass word", "secret"}},
        {"scroll #\"the list\" to #\"row 1\"", Kind::Scroll, {"the list", "row 1"}},
        {"tap #plain", Kind::Tap, {"plain"}},
    };
    for (const auto& c : cases) {
        const auto command = Command::Parse(c.line);
        ASSERT_TRUE(command) << c.line;
        EXPECT_EQ(command->kind, c.kind) << c.line;
        EXPECT_EQ(command->args, c.args) << c.line;
    }
    // The # before a quote does not lift the rule that the quote must be closed.
    EXPECT_THROW(Command::Parse("tap #\"open"), CommandError);
}
