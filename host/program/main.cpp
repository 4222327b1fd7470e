#include <iostream>
#include <string>
#include <vector>

#include "host/program/Program.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return host::Program::Run(args, std::cin, std::cout, std::cerr);
}
