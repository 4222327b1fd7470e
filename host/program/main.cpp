#include <iostream>
#include <string>
#include <vector>

#include "host/program/Program.h"
#include "platform/core/StrayOutput.h"

int main(int argc, char** argv) {
    // Before any thread, and before the engine's processes, which inherit the descriptors.
    platform::StrayOutput::TakeOver();
    std::vector<std::string> args(argv + 1, argv + argc);
    return host::Program::Run(args, std::cin, std::cout, std::cerr);
}
