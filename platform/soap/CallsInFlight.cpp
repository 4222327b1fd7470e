/*
 * Keeps a process-wide, mutex-guarded table of running calls. Constructing an Entry adds a row and
 * destroying it removes that row, so the table follows the lifetimes of the entries.
 */
#include "platform/soap/CallsInFlight.h"

#include <map>
#include <mutex>

namespace platform {
namespace {

struct Registry {
    std::mutex mutex;
    std::uint64_t next = 0;
    std::map<std::uint64_t, CallsInFlight::Call> calls;  // by id: the first is the oldest
};

Registry& Calls() {
    static Registry registry;
    return registry;
}

}  // namespace

CallsInFlight::Entry::Entry(std::string operation, std::string address) {
    auto& registry = Calls();
    std::lock_guard lock(registry.mutex);
    id_ = registry.next++;
    registry.calls.emplace(id_, Call{std::move(operation), std::move(address)});
}

CallsInFlight::Entry::~Entry() {
    auto& registry = Calls();
    std::lock_guard lock(registry.mutex);
    registry.calls.erase(id_);
}

std::optional<CallsInFlight::Call> CallsInFlight::Oldest() {
    auto& registry = Calls();
    std::lock_guard lock(registry.mutex);
    if (registry.calls.empty()) return std::nullopt;
    // Ids only rise, so with calls 0, 1 and 2 running, the end of 0 makes 1 the oldest. The copy
    // stays valid after the row is erased.
    return registry.calls.begin()->second;
}

}  // namespace platform
