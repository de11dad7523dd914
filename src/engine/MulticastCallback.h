#pragma once
// A process-wide listener list: subscribers are called in subscription order. Subscribing and
// unsubscribing are safe from any thread, also while the list is being invoked; an invoke
// calls the subscribers of the moment it started.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace flasko {

template <class... Args>
class MulticastCallback {
public:
    using Handler = std::function<void(Args...)>;
    using Id = uint64_t;  // 0 is never handed out

    Id Add(Handler handler) {
        if (!handler) return 0;
        std::lock_guard lock(_mutex);
        auto next = _entries ? std::make_shared<List>(*_entries) : std::make_shared<List>();
        const Id id = ++_lastId;
        next->push_back(Entry{id, std::make_shared<const Handler>(std::move(handler))});
        _entries = std::move(next);
        return id;
    }

    // False when the id is not subscribed (already removed, or never handed out).
    bool Remove(Id id) {
        std::lock_guard lock(_mutex);
        if (!_entries) return false;
        auto next = std::make_shared<List>();
        next->reserve(_entries->size());
        bool found = false;
        for (const auto& entry : *_entries) {
            if (entry.id == id && !found) {
                found = true;
            } else {
                next->push_back(entry);
            }
        }
        if (found) _entries = next->empty() ? nullptr : std::move(next);
        return found;
    }

    void Clear() {
        std::lock_guard lock(_mutex);
        _entries.reset();
    }

    bool IsEmpty() const { return Snapshot() == nullptr; }
    size_t Count() const {
        auto list = Snapshot();
        return list ? list->size() : 0;
    }

    // Calls every subscriber; false when there was none.
    template <class... CallArgs>
    bool Invoke(CallArgs&&... args) const {
        auto list = Snapshot();
        if (!list) return false;
        for (const auto& entry : *list)
            (*entry.handler)(args...);
        return true;
    }

private:
    struct Entry {
        Id id;
        std::shared_ptr<const Handler> handler;
    };
    using List = std::vector<Entry>;

    std::shared_ptr<const List> Snapshot() const {
        std::lock_guard lock(_mutex);
        return _entries;
    }

    mutable std::mutex _mutex;
    std::shared_ptr<const List> _entries;  // never an empty list: null instead
    Id _lastId = 0;
};

}  // namespace flasko
