/*
 * Feeds one hostile string to the program through four runs and checks what reaches stdout and
 * stderr. The runs are piped commands, an unknown option, a data folder whose lock is already
 * held, and a script file with an overlong line. A table then pairs each kind of message with the
 * stream and the escaped text expected in it. A last sweep over the six captured streams looks for
 * raw control bytes and overlong lines, so a message missing from the table is still covered.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/backoffice/BackOffice.h"
#include "host/program/FolderLock.h"
#include "tests/host/program/ProgramRun.h"
#include "tests/support/TestEnvironment.h"

using programtest::ProgramRun;

namespace {

namespace fs = std::filesystem;

// What a terminal acts on: a control character other than the line break that ends a line, a
// C1 control, a bidirectional control, a line or paragraph separator, a byte that is not UTF-8.
std::string FirstUnsafe(const std::string& text) {
    // Works on bytes, so a character of several bytes is recognised by its lead byte and the ones
    // after it. Past the end these read as 0, which matches none of the sequences, so a text cut
    // short is never read out of bounds.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Past the end these read as 0, which matches none of the sequences below, so a character
        // cut short at the end is never read out of bounds.
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
        const auto third = i + 2 < text.size() ? static_cast<unsigned char>(text[i + 2]) : 0u;
        const bool unsafe =
            (c < 0x20 && c != '\n') || c == 0x7f || (c == 0xc2 && next >= 0x80 && next <= 0x9f) ||
            (c == 0xe2 && next == 0x80 && (third == 0xae || third == 0xa8 || third == 0xa9)) || c == 0xff;
        // Up to 40 bytes before the offending one are returned with it, at most 80 in all, so a
        // failed check shows where it happened. An empty result means nothing was found.
        if (unsafe) return text.substr(i >= 40 ? i - 40 : 0, 80);
    }
    return {};
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A last line without a line break still counts, and a closing line break adds no empty line.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::size_t Characters(const std::string& line) {
    std::size_t count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a character of three
    // bytes counts once.
    for (const unsigned char c : line) count += (c & 0xc0) != 0x80;
    return count;
}

}  // namespace

// Every kind of line the program writes, each carrying a hostile text from where such a line
// takes its text (a typed or scripted line, a path, an option, the lock file, a server's
// reply): every one reaches the terminal through the one writer, escaped, whole and bounded.
TEST(TerminalLinesTest, EveryKindOfLineTheProgramWritesIsEscapedWholeAndBounded) {
    testsupport::TempFolder folder;
    // Holds a window title sequence ended by BEL, a colour sequence, the C1 control U+009B, a
    // right-to-left override, a line separator and a byte no UTF-8 text contains. It has no space
    // or quote, so it stays one word in a command.
    const std::string hostile = "\x1b]0;PWNED\x07\x1b[31m\xc2\x9b\u202e\u2028\xff";
    const std::string escaped = "\\x1b]0;PWNED\\x07\\x1b[31m\\u009b\\u202e\\u2028\\xff";
    // The line break is added here only, since in a command it would end the line.
    const fs::path data = folder.Path() / ("data" + hostile + "\nline");
    const fs::path home = folder.Path() / ("home" + hostile);
    fs::create_directories(home / "Pictures");
    // A server's text in a console line: the directory answers with what is no JSON.
    host::BackOffice directory;
    // The hook reads the hostile text by reference, which holds because that string is declared
    // before the directory and so outlives it.
    directory.SetHook(host::SoapService::Directory, "GetServiceInfo",
                      [&](const host::SoapRequest&) { return host::SoapReply::Text(hostile + "not json"); });
    directory.Start();
    // The tap with a NUL is built with its length, 10 bytes with the line break, because a plain
    // literal would end at the NUL.
    const std::string lines = "tap \"" + hostile + "\"\n" + "type \"" + hostile + "\" x\n" + "wait \"" +
                              hostile + "\"\n" + "locate \"" + hostile + "\" 10\n" + "open \"" + hostile +
                              "\"\n" + "scroll \"" + hostile + "\" 10\n" + "pick \"" + hostile + "\"\n" +
                              "da" + hostile + "nce\n" + std::string("tap \"a\0b\"\n", 10) +
                              "type txtService DEMO\ntap Submit\nquit\n";
    const auto piped =
        ProgramRun::Start({"--data", data.string(), "--directory", directory.DirectoryAddress()}, lines,
                          std::chrono::seconds(120), {"HOME=" + home.string()});
    // Failed commands from piped input leave the exit code at 0, unlike the script below, which
    // ends with 3.
    EXPECT_EQ(piped.exitCode, 0) << piped.err;

    const auto option = ProgramRun::Start({"--colour" + hostile});
    EXPECT_EQ(option.exitCode, 2);

    // The holder's note in the lock file is outside text too.
    const fs::path locked = folder.Path() / "locked";
    fs::create_directories(locked);
    const int lock = ::open((locked / host::FolderLock::FileName).c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(lock, 0);
    // The lock belongs to this open descriptor, so it must stay open until the second program has
    // tried the folder and given up.
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    // The length of 3 keeps the NUL after the process number, which must come out as \x00.
    const std::string note = std::string("12\0", 3) + hostile;
    ASSERT_EQ(::write(lock, note.data(), note.size()), static_cast<ssize_t>(note.size()));
    const auto held = ProgramRun::Start({"--data", locked.string()});
    ::close(lock);
    EXPECT_EQ(held.exitCode, 1);

    // A script line far longer than a line of the terminal, in a file whose name is hostile.
    const fs::path script = folder.Path() / ("walk" + hostile + "\n.txt");
    std::ofstream(script) << "tap " << std::string(100000, 'x') << "\n";
    const auto scripted =
        ProgramRun::Start({"--data", (folder.Path() / "scripted").string(), "--script", script.string()});
    EXPECT_EQ(scripted.exitCode, 3);

    const std::string quoted = "\"" + escaped + "\"";
    // Of the 100000 characters 4000 are kept, which leaves 96000 to report.
    const std::string cut = "\"" + std::string(4000, 'x') + "\" (+96000 characters left out)";
    // In the echo of the long line the limit covers the whole command: "tap " takes 4 of the 4000
    // characters, so 3996 x remain and 100004 - 4000 = 96004 are left out.
    const struct {
        const char* kind;
        const std::string& written;
        std::string line;
    } kinds[] = {
        {"the echo of a line", piped.out, "> tap " + quoted},
        {"tap's error", piped.out, "error: nothing on the screen is called " + quoted},
        {"type's error", piped.out, "error: nothing on the screen is called " + quoted},
        {"wait's error", piped.out, "error: wait needs a number of seconds, not " + quoted},
        {"locate's error", piped.out,
         "error: the latitude must be a number of degrees from -90 to 90: " + quoted},
        {"open's error", piped.out, "error: no screen is exported as " + quoted + "; the screens are "},
        {"scroll's error", piped.out, "error: nothing on the screen is called " + quoted},
        {"pick's error", piped.out, "error: no image picker is on the screen"},
        {"an unknown command", piped.out, "error: unknown command \"da" + escaped + "nce\" (try help)"},
        {"a NUL in a line", piped.out, "error: nothing on the screen is called \"a\\x00b\""},
        {"the data folder at the start", piped.err,
         "hrclient: data folder " + folder.Path().string() + "/data" + escaped + "\\nline\n"},
        {"the photo library at the start", piped.err,
         "hrclient: photo library " + folder.Path().string() + "/home" + escaped + "/Pictures"},
        {"a console line with a server's text", piped.err,
         "hrclient: A service reply was refused: the directory reply: "},
        {"an option's error", option.err, "hrclient: unknown option --colour" + escaped},
        {"the lock holder's note", held.err, "(process 12\\x00" + escaped + ")"},
        {"the echo of a long line", scripted.out,
         "> tap " + std::string(3996, 'x') + " (+96004 characters left out)\n"},
        {"a long line's error", scripted.out, "error: nothing on the screen is called " + cut},
        {"FILE line N", scripted.err,
         "walk" + escaped + "\\n.txt line 1: nothing on the screen is called " + cut},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.kind);
        EXPECT_NE(kind.written.find(kind.line), std::string::npos) << kind.line << "\n--- in ---\n"
                                                                   << kind.written;
    }
    for (const auto* written :
         {&piped.out, &piped.err, &option.err, &held.err, &scripted.out, &scripted.err}) {
        EXPECT_EQ(FirstUnsafe(*written), "") << *written;
        // The limit is on characters, not bytes, and applies after escaping, which makes a text
        // longer.
        for (const auto& line : LinesOf(*written)) EXPECT_LE(Characters(line), 16000u) << line.substr(0, 80);
        EXPECT_EQ(written->find("PWNED\x07"), std::string::npos);
    }
}
