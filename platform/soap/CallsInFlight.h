#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The service calls whose exchange is under way, in the whole process: a wait that holds the
// person can say which call it waits for, and where to. Safe from any thread.
class CallsInFlight {
  public:
    struct Call {
        std::string operation;
        std::string address;
    };

    // Counts one call while it lives.
    class Entry {
      public:
        Entry(std::string operation, std::string address);
        ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

      private:
        std::uint64_t id_;
    };

    // The call that has waited longest, if any.
    static std::optional<Call> Oldest();
};

}  // namespace platform
