#include "platform/core/Console.h"

#include <iostream>
#include <mutex>

#include "platform/core/TerminalText.h"

namespace platform {
namespace {
// Never destroyed: lines written at exit (by an exit handler, by a thread still running) go out.
std::mutex& ConsoleMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}
std::string& ConsolePrefix() {
    static auto* prefix = new std::string;
    return *prefix;
}
Console::Observer& ConsoleObserver() {
    static auto* observer = new Console::Observer;
    return *observer;
}
}  // namespace

void Console::WriteLine(std::string_view line) {
    // Lines carry servers' and pages' texts: one line each, nothing the terminal acts on.
    const std::string escaped = EscapeControlCharacters(line);
    std::lock_guard lock(ConsoleMutex());
    platform::WriteLine(std::cerr, ConsolePrefix() + escaped);
    if (ConsoleObserver()) ConsoleObserver()(escaped);
}

void Console::SetPrefix(std::string prefix) {
    std::lock_guard lock(ConsoleMutex());
    ConsolePrefix() = std::move(prefix);
}

void Console::SetObserver(Observer observer) {
    std::lock_guard lock(ConsoleMutex());
    ConsoleObserver() = std::move(observer);
}

}  // namespace platform
