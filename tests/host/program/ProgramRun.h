#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace programtest {

// One run of the hrclient program as a separate process: its exit code and what it wrote
// to standard output and standard error.
struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;

    // Runs the program with the arguments and `input` as its standard input, and waits for it
    // to end; a run that outlives the deadline is killed and reported with exit code -1.
    // `environment` adds NAME=VALUE entries.
    static ProgramRun Start(const std::vector<std::string>& args, const std::string& input = "",
                            std::chrono::seconds deadline = std::chrono::seconds(120),
                            const std::vector<std::string>& environment = {});
    // The same with another copy of the program.
    static ProgramRun StartCopy(const std::string& program, const std::vector<std::string>& args);
    // Runs the program with `input` and its standard input left open, and sends it the signal
    // once its standard output shows `seen`; `environment` adds NAME=VALUE entries.
    static ProgramRun StartThenSignal(const std::vector<std::string>& args, const std::string& input,
                                      const std::string& seen, int signal,
                                      const std::vector<std::string>& environment = {});

  private:
    struct Signalling {
        std::string seen;
        int signal = 0;
        std::vector<std::string> environment;
    };
    static ProgramRun Run(const std::string& program, const std::vector<std::string>& args,
                          const std::string& input, std::chrono::seconds deadline,
                          const Signalling& signalling);
};

}  // namespace programtest
