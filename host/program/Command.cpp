/*
 * Turns a typed or scripted line into a Command, or refuses it with a CommandError that tells the
 * person what to change. Parse cuts the line into words, takes the first table row that has a
 * reader and matches the first word, and hands all the words to that reader, which fills args,
 * duration or dx and dy. Readers check only the form of a line, not whether a named view exists.
 * The help text is built from the same table, and nothing is kept from one line to the next.
 */
#include "host/program/Command.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/TerminalText.h"

namespace host {

namespace {

// One wait moves the clock by a day at most.
constexpr int MaxWaitSeconds = 24 * 3600;

// Readers need to know whether a word was quoted: an unquoted to or 200 belongs to the grammar of
// scroll, while "to" or "200" is a name.
struct Word {
    std::string text;
    bool quoted = false;
    bool outlet = false;  // #"..." as the screen prints a name that needs quotes
};

// A CR is a blank: one left by a CR LF line end is no part of a word.
bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Reads the line in one pass, with i at the next unread character. Two quotes with nothing between
// them still make a word, an empty one, so readers can tell an empty text from a missing one.
std::vector<Word> Words(std::string_view line) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (Blank(line[i])) {
            ++i;
            continue;
        }
        Word word;
        // Only a # directly before a quote is dropped here. In #btnLogin it stays in the text, and
        // Name removes it where a name is expected.
        if (line[i] == '#' && i + 1 < line.size() && line[i + 1] == '"') {
            word.outlet = true;
            ++i;
        }
        if (line[i] == '"') {
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    word.text += c;
                    continue;
                }
                // A line that ends in a backslash leaves closed false, so it is refused below.
                if (i >= line.size()) break;
                // Only a quote and a backslash are escaped; any other backslash is text.
                const char next = line[i];
                if (next == '"' || next == '\\') {
                    word.text += next;
                    ++i;
                } else {
                    // The character after the backslash is not consumed: the next round reads it
                    // as ordinary text, so "pa\ss" comes out as pa\ss.
                    word.text += '\\';
                }
            }
            if (!closed) throw CommandError("a quoted text is not closed");
            if (i < line.size() && !Blank(line[i])) throw CommandError("put a blank after the closing quote");
        } else {
            while (i < line.size() && !Blank(line[i])) {
                if (line[i] == '"') throw CommandError("a quote inside a word; quote the whole text");
                word.text += line[i++];
            }
        }
        words.push_back(std::move(word));
    }
    return words;
}

// An outlet name as the screen prints it ("#btnLogin", #"two words") names the outlet.
std::string Name(const Word& word) {
    // A lone # stays as it is, and a quoted "#x" keeps its #, since quotes mean the text exactly
    // as it stands.
    if (!word.quoted && word.text.size() > 1 && word.text[0] == '#') return word.text.substr(1);
    return word.text;
}

std::string Quoted(const std::string& text) {
    return platform::QuotedText(text);
}

// The system reads a file name up to a NUL: "a\0b" would name the file "a".
const std::string& FileName(const std::string& text) {
    if (text.find('\0') != std::string::npos) throw CommandError("no file name holds a NUL: " + Quoted(text));
    return text;
}

bool SameWord(const std::string& typed, const char* word);

// Unquoted words after the command make one name: tap Sign in == tap "Sign in".
std::string JoinedName(const std::vector<Word>& words, const std::string& command) {
    if (words.size() < 2) throw CommandError(command + " needs a name");
    // Nothing on the screen is called "": a person names what they mean.
    if (words.size() == 2 && words[1].text.empty()) throw CommandError(command + " needs a name, not \"\"");
    if (words.size() == 2) return Name(words[1]);
    std::string name;
    // Parts are joined by one blank, however wide the gap that was typed. They do not pass through
    // Name, so a leading # stays.
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i].quoted) throw CommandError(command + " takes one name");
        name += (i > 1 ? " " : "") + words[i].text;
    }
    return name;
}

std::chrono::milliseconds Seconds(const std::string& text) {
    std::size_t used = 0;
    // The negative start is what refuses an empty text: stod throws, used and the size are both 0,
    // and only the sign fails the check.
    double seconds = -1;
    try {
        seconds = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || !std::isfinite(seconds) || seconds < 0)
        throw CommandError("wait needs a number of seconds, not " + Quoted(text));
    if (seconds > MaxWaitSeconds)
        throw CommandError("wait takes at most " + std::to_string(MaxWaitSeconds) + " seconds (a day), not " +
                           Quoted(text));
    // The limit above keeps the product at 86400000 or less; 0.5 gives 500 ms.
    return std::chrono::milliseconds(std::llround(seconds * 1000));
}

// Returns nullopt instead of throwing because ReadScroll uses it as a test: a word that is no
// distance becomes part of the view's name.
std::optional<double> Points(const Word& word) {
    if (word.quoted || word.text.empty()) return std::nullopt;
    std::size_t used = 0;
    double value = 0;
    try {
        value = std::stod(word.text, &used);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (used != word.text.size() || !std::isfinite(value) || std::abs(value) > 1e6) return std::nullopt;
    return value;
}

// Names the words in the range from "from" up to but not including "to", by the rules of
// JoinedName. Callers pass at least one word.
std::string Joined(const std::vector<Word>& words, std::size_t from, std::size_t to,
                   const std::string& command) {
    if (to - from == 1 && words[from].text.empty()) throw CommandError(command + " needs a name, not \"\"");
    if (to - from == 1) return Name(words[from]);
    std::string name;
    for (std::size_t i = from; i < to; ++i) {
        if (words[i].quoted) throw CommandError(command + " takes one name");
        name += (i > from ? " " : "") + words[i].text;
    }
    return name;
}

void ReadName(const std::vector<Word>& words, Command& command) {
    command.args.push_back(JoinedName(words, words[0].text));
}

void ReadNothing(const std::vector<Word>& words, Command&) {
    if (words.size() != 1) throw CommandError(words[0].text + " takes nothing after it");
}

// The number of args tells whether a field was given. Only the field goes through Name; the text
// is literal, so type #1 types #1.
void ReadType(const std::vector<Word>& words, Command& command) {
    if (words.size() == 2) {
        command.args.push_back(words[1].text);
    } else if (words.size() == 3) {
        command.args.push_back(Name(words[1]));
        command.args.push_back(words[2].text);
    } else {
        throw CommandError(words.size() < 2 ? "type needs a text"
                                            : "type takes a field and a text: quote texts with blanks");
    }
}

void ReadPick(const std::vector<Word>& words, Command& command) {
    if (words.size() != 2)
        throw CommandError(words.size() < 2 ? "pick needs a picture file"
                                            : "pick takes one file: quote a name with blanks");
    command.args.push_back(FileName(words[1].text));
}
// The words as they stand, the command's own first: the device commands read them (scan's
// second, a file name).
void ReadWords(const std::vector<Word>& words, Command& command) {
    for (const auto& word : words) command.args.push_back(word.text);
    // Called only for its exception, as the name is already in args. A scan without a file passes
    // here and is refused in DeviceCommands.
    if (SameWord(words[0].text, "scan") && words.size() > 1) FileName(words[1].text);
}
void ReadWait(const std::vector<Word>& words, Command& command) {
    if (words.size() != 2) throw CommandError("wait needs a number of seconds");
    command.duration = Seconds(words[1].text);
}

// scroll [VIEW] DY | scroll [VIEW] DX DY | scroll [VIEW] to NAME
void ReadScroll(const std::vector<Word>& words, Command& command) {
    const char* usage = "scroll needs a distance (scroll 200, scroll 0 200) or a view (scroll to NAME)";
    // The first unquoted to splits the line before any number is looked at: scroll list to Sign in
    // gives the args list and Sign in, and scroll to 200 looks for a view named 200.
    for (std::size_t k = 1; k < words.size(); ++k) {
        if (words[k].quoted || words[k].text != "to") continue;
        if (k + 1 >= words.size()) throw CommandError("scroll to needs a name");
        command.args.push_back(k > 1 ? Joined(words, 1, k, "scroll") : std::string());
        command.args.push_back(Joined(words, k + 1, words.size(), "scroll to"));
        return;
    }
    // Counts distances from the end of the line, two at most, stopping short of the command word.
    // scroll list 200 finds one: end is 2, the view is list and dy is 200. scroll 0 200 finds two:
    // end is 1 and the view stays empty. A view name ending in a number needs quotes, or that
    // number is read as DX.
    std::size_t numbers = 0;
    while (numbers < 2 && words.size() > 1 + numbers && Points(words[words.size() - 1 - numbers])) ++numbers;
    if (numbers == 0) throw CommandError(usage);
    const std::size_t end = words.size() - numbers;
    command.args.push_back(end > 1 ? Joined(words, 1, end, "scroll") : std::string());
    command.dy = *Points(words.back());
    if (numbers == 2) command.dx = *Points(words[words.size() - 2]);
}

// A null read marks a row that only adds a help line; the reader in an earlier row of the same
// name must handle that form too.
struct Entry {
    const char* name;
    Command::Kind kind;
    void (*read)(const std::vector<Word>&, Command&);
    const char* usage;
    const char* help;
};

// Every command: its word, how its line reads, and its line of the help.
const Entry Commands[] = {
    {"tap", Command::Kind::Tap, ReadName, "tap NAME",
     "tap a button, field, cell or bar item by its #name, title, text or image name"},
    {"type", Command::Kind::Type, ReadType, "type FIELD TEXT",
     "type TEXT into the field FIELD (its #name or placeholder)"},
    {"type", Command::Kind::Type, nullptr, "type TEXT",
     "type into the alert's field, else the field being edited"},
    {"return", Command::Kind::Return, ReadNothing, "return",
     "press the return key of the field being edited"},
    {"button", Command::Kind::Button, ReadName, "button TITLE|NUMBER",
     "choose a button of the alert or action sheet on top (its index)"},
    {"back", Command::Kind::Back, ReadNothing, "back", "go back with the navigation bar's back button"},
    {"tab", Command::Kind::Tab, ReadName, "tab TITLE|NUMBER", "choose a tab of the tab bar (its index)"},
    {"scroll", Command::Kind::Scroll, ReadScroll, "scroll [VIEW] DY",
     "swipe the frontmost (or the named) scroll view by DY points (negative: back up)"},
    {"scroll", Command::Kind::Scroll, nullptr, "scroll [VIEW] DX DY", "the same sideways and down"},
    {"scroll", Command::Kind::Scroll, nullptr, "scroll [VIEW] to NAME", "scroll until the view NAME shows"},
    {"wait", Command::Kind::Wait, ReadWait, "wait SECONDS",
     "let time pass (0.5 for half a second; a day, 86400, at most)"},
    {"notifications", Command::Kind::Notifications, ReadNothing, "notifications",
     "list the scheduled local notifications by fire date"},
    {"foreground", Command::Kind::Foreground, ReadNothing, "foreground",
     "the application returns to the foreground"},
    {"pick", Command::Kind::Pick, ReadPick, "pick FILE",
     "choose the picture file in the image picker on screen (PNG or JPEG; a bare name is looked for among "
     "the photo library's pictures first)"},
    {"cancel", Command::Kind::Cancel, ReadNothing, "cancel", "cancel the image picker on screen"},
    {"open", Command::Kind::Open, ReadName, "open SCREEN",
     "push a screen by its exported class name onto the visible navigation stack (screens nothing in the "
     "client opens)"},
    {"locate", Command::Kind::Locate, ReadWords, "locate LAT LON [ACCURACY]",
     "the device is at this position (degrees, WGS-84; accuracy in metres, 5 by default)"},
    {"locate", Command::Kind::Locate, nullptr, "locate off", "the device has no position fix"},
    {"scan", Command::Kind::Scan, ReadWords, "scan FILE",
     "show an image file (PNG or JPEG) to the camera of the open scanner"},
    {"help", Command::Kind::Help, ReadNothing, "help", "show this text"},
    {"quit", Command::Kind::Quit, ReadNothing, "quit", "end the program"},
};

// Only the typed side is lowered, so words in the table must be lower case. The sizes are compared
// first because std::equal walks the length of typed alone.
bool SameWord(const std::string& typed, const char* word) {
    const std::string_view expected(word);
    return typed.size() == expected.size() &&
           std::equal(typed.begin(), typed.end(), expected.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
}

}  // namespace

// Does not skip comments: a line starting with # is split like any other. Quoting mistakes throw
// CommandError, as in Parse.
std::vector<std::string> Command::Split(const std::string& line) {
    std::vector<std::string> texts;
    for (auto& word : Words(line)) texts.push_back(std::move(word.text));
    return texts;
}

std::optional<Command> Command::Parse(const std::string& line) {
    const auto first = line.find_first_not_of(" \t\r");
    // These are the characters Blank accepts, so past this check words[0] exists. Testing before
    // the split lets a comment hold an unclosed quote.
    if (first == std::string::npos || line[first] == '#') return std::nullopt;
    const auto words = Words(line);
    for (const auto& entry : Commands) {
        // Command words ignore letter case, as names do.
        if (words[0].quoted || entry.read == nullptr || !SameWord(words[0].text, entry.name)) continue;
        Command command;
        command.kind = entry.kind;
        entry.read(words, command);
        return command;
    }
    throw CommandError("unknown command " + Quoted(words[0].text) + " (try help)");
}

// Digits are checked first because stol would also take signs and trailing text. Six digits fit
// any long, and 007 gives 7.
std::optional<long> Command::Index(const std::string& word) {
    if (word.empty() || word.size() > 6 ||
        !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stol(word);
}

std::string Command::HelpText() {
    std::string text = "Commands:\n";
    for (const auto& entry : Commands) {
        std::string usage = entry.usage;
        // Pads to 24 characters so the help texts line up, with at least two blanks after a long
        // usage: locate LAT LON [ACCURACY] has 25 characters and becomes 27.
        usage.resize(std::max<std::size_t>(usage.size() + 2, 24), ' ');
        text += "  " + usage + entry.help + "\n";
    }
    return text +
           "Quote texts with blanks: type txtPassword \"two words\". Inside quotes \\\" is a quote and\n"
           "\\\\ a backslash; any other backslash is kept (\"pa\\ss\" types pa\\ss). Names match exactly\n"
           "first, then ignoring letter case; a name the screen prints quoted is typed as it prints\n"
           "(tap #\"two words\"). Lines starting with # are comments.\n";
}

}  // namespace host
