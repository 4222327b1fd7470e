#pragma once

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace host {

// One step a person takes, read from a line of the terminal or a script:
//
//   tap NAME                 a button, field, cell, bar item ... by outlet name, title or text
//   type [FIELD] TEXT        types into the field (by name); without FIELD into the alert's
//                            field, else the field being edited; FIELD may be an alert field's
//                            number
//   return                   the return key of the field being edited
//   button TITLE|NUMBER      a button of the alert or action sheet on top
//   back                     the navigation bar's back button
//   tab TITLE|NUMBER         a tab of the tab bar (numbers count from 1)
//   wait SECONDS             time passes
//   foreground               the application returns to the foreground
//   pick FILE                chooses a picture file in the image picker on screen
//   cancel                   cancels the image picker on screen
//   open SCREEN              pushes a new screen of the exported class onto the visible
//                            navigation stack (screens that nothing in the client opens)
//   help, quit
//
// Words are separated by blanks; a text with blanks goes in double quotes, with \" \\ \n \t
// escapes as the screen prints them. A name may start with '#' as the screen prints outlet
// names. Blank lines and lines starting with '#' are not commands.
struct Command {
    enum class Kind {
        Tap,
        Type,
        Return,
        Button,
        Back,
        Tab,
        Wait,
        Foreground,
        Help,
        Quit,
        Pick,
        Cancel,
        Open
    };

    Kind kind = Kind::Help;
    std::vector<std::string> args;
    std::chrono::milliseconds duration{0};  // wait

    // Nullopt for a blank line or a comment; throws CommandError for a line it cannot read.
    static std::optional<Command> Parse(const std::string& line);
    // The words of a line, quotes removed.
    static std::vector<std::string> Split(const std::string& line);
    static std::string HelpText();
};

class CommandError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace host
