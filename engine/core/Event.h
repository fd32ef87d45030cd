#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// The handle Subscribe returns; pass it to Unsubscribe. Zero means none.
struct Subscription {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};
using EventHandle = Subscription;

// A static multicast event: handlers run synchronously in subscription order.
// A handler may subscribe or unsubscribe (itself or others) while the event is
// being raised: a removed handler that has not run yet is skipped, and a handler
// added during a raise runs from the next raise on.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Subscription Subscribe(Handler handler) {
        Subscription s{++lastId};
        slots.push_back({s.id, std::make_shared<Handler>(std::move(handler))});
        return s;
    }
    // Same as Subscribe, for code written as `OnLevelStart += handler`.
    Subscription operator+=(Handler handler) { return Subscribe(std::move(handler)); }

    void Unsubscribe(Subscription s) {
        for (auto& slot : slots)
            if (slot.id == s.id && slot.id != 0) {
                slot.id = 0;
                dirty = true;
            }
        Compact();
    }
    void operator-=(Subscription s) { Unsubscribe(s); }

    void Raise(Args... args) {
        ++raising;
        std::size_t n = slots.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (slots[i].id == 0) continue;
            // Held so the handler survives a subscription that moves the slots while it runs.
            std::shared_ptr<Handler> h = slots[i].handler;
            (*h)(args...);
        }
        --raising;
        Compact();
    }
    void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

    // Removes every handler.
    void Clear() {
        for (auto& slot : slots) slot.id = 0;
        dirty = true;
        Compact();
    }
    int Count() const {
        int n = 0;
        for (const auto& slot : slots) n += slot.id != 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Slot {
        std::uint64_t id;
        std::shared_ptr<Handler> handler;
    };

    void Compact() {
        if (raising || !dirty) return;
        std::erase_if(slots, [](const Slot& s) { return s.id == 0; });
        dirty = false;
    }

    std::vector<Slot> slots;
    std::uint64_t lastId = 0;
    int raising = 0;
    bool dirty = false;
};

}  // namespace engine
