#include "host/program/Command.h"

#include <cmath>
#include <map>

namespace host {

namespace {

struct Word {
    std::string text;
    bool quoted = false;
};

std::vector<Word> Words(const std::string& line) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        Word word;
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
                if (i >= line.size()) break;
                const char escaped = line[i++];
                switch (escaped) {
                    case 'n':
                        word.text += '\n';
                        break;
                    case 't':
                        word.text += '\t';
                        break;
                    case 'r':
                        word.text += '\r';
                        break;
                    default:
                        word.text += escaped;
                }
            }
            if (!closed) throw CommandError("a quoted text is not closed");
            if (i < line.size() && line[i] != ' ' && line[i] != '\t')
                throw CommandError("put a blank after the closing quote");
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                if (line[i] == '"') throw CommandError("a quote inside a word; quote the whole text");
                word.text += line[i++];
            }
        }
        words.push_back(std::move(word));
    }
    return words;
}

// An outlet name as the screen prints it ("#btnLogin") names the outlet.
std::string Name(const Word& word) {
    if (!word.quoted && word.text.size() > 1 && word.text[0] == '#') return word.text.substr(1);
    return word.text;
}

// Unquoted words after the command make one name: tap Sign in == tap "Sign in".
std::string JoinedName(const std::vector<Word>& words, const std::string& command) {
    if (words.size() < 2) throw CommandError(command + " needs a name");
    if (words.size() == 2) return Name(words[1]);
    std::string name;
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i].quoted) throw CommandError(command + " takes one name");
        name += (i > 1 ? " " : "") + words[i].text;
    }
    return name;
}

std::chrono::milliseconds Seconds(const std::string& text) {
    std::size_t used = 0;
    double seconds = -1;
    try {
        seconds = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || !std::isfinite(seconds) || seconds < 0 || seconds > 24 * 3600)
        throw CommandError("wait needs a number of seconds, not \"" + text + "\"");
    return std::chrono::milliseconds(std::llround(seconds * 1000));
}

}  // namespace

std::vector<std::string> Command::Split(const std::string& line) {
    std::vector<std::string> texts;
    for (auto& word : Words(line)) texts.push_back(std::move(word.text));
    return texts;
}

std::optional<Command> Command::Parse(const std::string& line) {
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') return std::nullopt;
    const auto words = Words(line);
    static const std::map<std::string, Kind> kinds = {
        {"tap", Kind::Tap},       {"type", Kind::Type},
        {"return", Kind::Return}, {"button", Kind::Button},
        {"back", Kind::Back},     {"tab", Kind::Tab},
        {"wait", Kind::Wait},     {"foreground", Kind::Foreground},
        {"help", Kind::Help},     {"quit", Kind::Quit},
        {"pick", Kind::Pick},     {"cancel", Kind::Cancel},
        {"open", Kind::Open},
    };
    const auto found = kinds.find(words[0].text);
    if (words[0].quoted || found == kinds.end())
        throw CommandError("unknown command \"" + words[0].text + "\" (try help)");
    Command command;
    command.kind = found->second;
    const std::string& name = words[0].text;
    switch (command.kind) {
        case Kind::Tap:
        case Kind::Button:
        case Kind::Tab:
            command.args.push_back(JoinedName(words, name));
            break;
        case Kind::Type:
            if (words.size() == 2) {
                command.args.push_back(words[1].text);
            } else if (words.size() == 3) {
                command.args.push_back(Name(words[1]));
                command.args.push_back(words[2].text);
            } else {
                throw CommandError(words.size() < 2
                                       ? "type needs a text"
                                       : "type takes a field and a text: quote texts with blanks");
            }
            break;
        case Kind::Open:
            command.args.push_back(JoinedName(words, name));
            break;
        case Kind::Pick:
            if (words.size() != 2)
                throw CommandError(words.size() < 2 ? "pick needs a picture file"
                                                    : "pick takes one file: quote a name with blanks");
            command.args.push_back(words[1].text);
            break;
        case Kind::Wait:
            if (words.size() != 2) throw CommandError("wait needs a number of seconds");
            command.duration = Seconds(words[1].text);
            break;
        default:
            if (words.size() != 1) throw CommandError(name + " takes nothing after it");
    }
    return command;
}

std::string Command::HelpText() {
    return "Commands:\n"
           "  tap NAME              tap a button, field, cell or bar item by its #name, title or text\n"
           "  type FIELD TEXT       type TEXT into the field FIELD (its #name or placeholder)\n"
           "  type TEXT             type into the alert's field, else the field being edited\n"
           "  return                press the return key of the field being edited\n"
           "  button TITLE|NUMBER   choose a button of the alert or action sheet on top (from 0)\n"
           "  back                  go back with the navigation bar's back button\n"
           "  tab TITLE|NUMBER      choose a tab of the tab bar (from 1)\n"
           "  wait SECONDS          let time pass (0.5 for half a second)\n"
           "  foreground            the application returns to the foreground\n"
           "  pick FILE             choose the picture file in the image picker on screen (PNG or JPEG;\n"
           "                        a bare name is looked for among the photo library's pictures first)\n"
           "  cancel                cancel the image picker on screen\n"
           "  open SCREEN           push a screen by its exported class name onto the visible\n"
           "                        navigation stack, e.g. open Zerakmoor_ChangeLanguageController\n"
           "  help                  show this text\n"
           "  quit                  end the program\n"
           "Quote texts with blanks: type txtPassword \"two words\". Lines starting with # are comments.\n";
}

}  // namespace host
