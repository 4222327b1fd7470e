#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

// Multicast event. The handler list is immutable; subscribing builds a new list and
// installs it with a compare-and-swap against the list it started from, retrying when
// another thread got there first. Raising takes a snapshot and runs the handlers in
// subscription order on the raising thread. A duplicate subscription runs twice.
template <typename... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Returns the token that removes this one subscription.
    Token Subscribe(Handler handler) { return Add(nullptr, std::move(handler)); }

    // A key (usually the subscribing object) lets a subscriber remove its handler
    // without keeping the token; removal by key drops the most recent match.
    Token Subscribe(const void* key, Handler handler) { return Add(key, std::move(handler)); }

    Token operator+=(Handler handler) { return Subscribe(std::move(handler)); }

    bool Unsubscribe(Token token) {
        return Remove([token](const Entry& e) { return e.token == token; });
    }

    bool UnsubscribeKey(const void* key) {
        return Remove([key](const Entry& e) { return e.key == key; });
    }

    bool HasSubscribers() const { return !Snapshot()->empty(); }
    std::size_t SubscriberCount() const { return Snapshot()->size(); }

    void Raise(Args... args) const {
        auto list = Snapshot();
        for (const auto& entry : *list) entry.handler(args...);
    }

    void operator()(Args... args) const { Raise(args...); }

  private:
    struct Entry {
        Token token;
        const void* key;
        Handler handler;
    };
    using List = std::vector<Entry>;
    using ListPtr = std::shared_ptr<const List>;

    ListPtr Snapshot() const {
        std::lock_guard lock(mutex_);
        return list_;
    }

    // Installs next only if the list is still expected.
    bool CompareAndSwap(const ListPtr& expected, ListPtr next) {
        std::lock_guard lock(mutex_);
        if (list_ != expected) return false;
        list_ = std::move(next);
        return true;
    }

    Token Add(const void* key, Handler handler) {
        Token token = 0;
        {
            std::lock_guard lock(mutex_);
            token = ++nextToken_;
        }
        for (;;) {
            ListPtr current = Snapshot();
            auto next = std::make_shared<List>(*current);
            next->push_back(Entry{token, key, handler});
            if (CompareAndSwap(current, std::move(next))) return token;
        }
    }

    template <typename Match>
    bool Remove(Match match) {
        for (;;) {
            ListPtr current = Snapshot();
            auto next = std::make_shared<List>(*current);
            auto found = std::find_if(next->rbegin(), next->rend(), match);
            if (found == next->rend()) return false;
            next->erase(std::next(found).base());
            if (CompareAndSwap(current, std::move(next))) return true;
        }
    }

    mutable std::mutex mutex_;
    ListPtr list_ = std::make_shared<const List>();
    Token nextToken_ = 0;
};

}  // namespace platform
