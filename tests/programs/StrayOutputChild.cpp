// A program that takes its standard streams over, then does what its arguments say, in turn:
//   console TEXT   a console line          cout TEXT   a line of its own on std::cout
//   stdio TEXT     fprintf to stderr        write1 TEXT, write2 TEXT   write(2) to 1 or 2
//   sh COMMAND     runs /bin/sh -c COMMAND and waits for it
//   peak COMMAND   the same, then drains and says on std::cout how far its memory rose
//   report TEXT    a sanitizer's summary line, when the build has a sanitizer
//   exit CODE      std::exit(CODE)
//   stdin WHATEVER says on std::cout whether descriptor 0 is open
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/core/Console.h"
#include "platform/core/StrayOutput.h"
#include "tests/support/PeakMemory.h"

extern "C" void __sanitizer_report_error_summary(const char* summary) __attribute__((weak));
extern char** environ;

namespace {

void RunShell(const std::string& command) {
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t child = 0;
    if (::posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        std::cout << "cannot start /bin/sh" << std::endl;
        std::exit(100);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
}

void WriteTo(int fd, const std::string& text) {
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::exit(101);
}

}  // namespace

int main(int argc, char** argv) {
    if (!platform::StrayOutput::TakeOver()) return 102;
    platform::Console::SetPrefix("child: ");
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string what = argv[i];
        const std::string text = argv[i + 1];
        if (what == "console") {
            platform::Console::WriteLine(text);
        } else if (what == "cout") {
            std::cout << text << std::endl;
        } else if (what == "stdio") {
            std::fprintf(stderr, "%s\n", text.c_str());
        } else if (what == "write1") {
            WriteTo(STDOUT_FILENO, text);
        } else if (what == "write2") {
            WriteTo(STDERR_FILENO, text);
        } else if (what == "sh") {
            RunShell(text);
        } else if (what == "peak") {
            testsupport::PeakMemory memory;
            RunShell(text);
            platform::StrayOutput::Drain();
            std::cout << "growth " << memory.GrowthBytes() << std::endl;
        } else if (what == "report") {
            if (__sanitizer_report_error_summary != nullptr) __sanitizer_report_error_summary(text.c_str());
        } else if (what == "stdin") {
            std::cout << "stdin " << (::fcntl(STDIN_FILENO, F_GETFD) < 0 ? "closed" : "open") << std::endl;
        } else if (what == "exit") {
            std::exit(std::stoi(text));
        } else {
            return 103;
        }
    }
    return 0;
}
