#include "platform/core/Console.h"

#include <iostream>
#include <mutex>

namespace platform {
namespace {
std::mutex& ConsoleMutex() {
    static std::mutex mutex;
    return mutex;
}
Console::Observer& ConsoleObserver() {
    static Console::Observer observer;
    return observer;
}
}  // namespace

void Console::WriteLine(std::string_view line) {
    std::lock_guard lock(ConsoleMutex());
    std::cerr << line << '\n';
    std::cerr.flush();
    if (ConsoleObserver()) ConsoleObserver()(std::string(line));
}

void Console::SetObserver(Observer observer) {
    std::lock_guard lock(ConsoleMutex());
    ConsoleObserver() = std::move(observer);
}

}  // namespace platform
