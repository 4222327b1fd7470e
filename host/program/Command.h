#pragma once

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace host {

// One step a person takes, read from a line of the terminal or a script:
//
//   tap NAME                 a button, field, cell, bar item ... by outlet name, title, text
//                            or the image of a button that shows only an image
//   type [FIELD] TEXT        types into the field (by name); without FIELD into the alert's
//                            field being edited (else its first), else the field being edited;
//                            FIELD may be an alert field's number
//   return                   the return key of the field being edited
//   button TITLE|NUMBER      a button of the alert or action sheet on top
//   back                     the navigation bar's back button
//   tab TITLE|NUMBER         a tab of the tab bar (the index the screen prints)
//   scroll [VIEW] DY         a swipe that moves the frontmost (or the named) scroll view's
//   scroll [VIEW] DX DY      content by that many points; to VIEW scrolls until it shows
//   scroll [VIEW] to NAME
//   wait SECONDS             time passes
//   notifications            the scheduled local notifications
//   foreground               the application returns to the foreground
//   pick FILE                chooses a picture file in the image picker on screen
//   cancel                   cancels the image picker on screen
//   locate LAT LON [ACC]     the device's position fix; locate off takes it away
//   scan FILE                shows an image file to the camera of the open scanner
//   open SCREEN              pushes a new screen of the exported class onto the visible
//                            navigation stack (screens that nothing in the client opens)
//   help, quit
//
// Words are separated by blanks; a text with blanks goes in double quotes, where \" stands
// for a quote and \\ for a backslash, and any other backslash is kept as it is. A name may
// start with '#' as the screen prints outlet names. Blank lines and lines starting with '#'
// are not commands. A CR at the end of a line (CR LF line ends) is no part of it. The
// commands are one table (Command.cpp): a new one is a row there and a case where the front
// end performs it.
struct Command {
    enum class Kind {
        Tap,
        Type,
        Return,
        Button,
        Back,
        Tab,
        Scroll,
        Wait,
        Notifications,
        Foreground,
        Help,
        Quit,
        Pick,
        Cancel,
        Open,
        Locate,
        Scan
    };

    Kind kind = Kind::Help;
    std::vector<std::string> args;          // scroll: the scroll view's name (may be empty), the target
    std::chrono::milliseconds duration{0};  // wait
    double dx = 0, dy = 0;                  // scroll by

    // Nullopt for a blank line or a comment; throws CommandError for a line it cannot read.
    static std::optional<Command> Parse(const std::string& line);
    // The words of a line, quotes removed.
    static std::vector<std::string> Split(const std::string& line);
    static std::string HelpText();
    // A word as an index the screen prints (an alert's button or field, a tab): a whole
    // number of at most six digits.
    static std::optional<long> Index(const std::string& word);
};

class CommandError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace host
