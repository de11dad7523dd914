#pragma once
// A process-wide multicast callback: listeners are added and removed by the id Add returns and
// are called in the order they were added. Adding, removing and raising may happen on different
// threads and from inside a listener; a raise calls the listeners present when it started.
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace flasko {

template <class... Args>
class ListenerList {
public:
    using Listener = std::function<void(Args...)>;
    using Id = uint64_t;

    Id Add(Listener listener) {
        std::lock_guard lock(_mutex);
        const Id id = ++_lastId;
        _listeners.emplace_back(id, std::move(listener));
        return id;
    }

    // False when no listener has this id (already removed, or never added).
    bool Remove(Id id) {
        std::lock_guard lock(_mutex);
        for (auto it = _listeners.begin(); it != _listeners.end(); ++it) {
            if (it->first == id) {
                _listeners.erase(it);
                return true;
            }
        }
        return false;
    }

    void Clear() {
        std::lock_guard lock(_mutex);
        _listeners.clear();
    }

    size_t Count() const {
        std::lock_guard lock(_mutex);
        return _listeners.size();
    }

    void Raise(Args... args) const {
        std::vector<std::pair<Id, Listener>> snapshot;
        {
            std::lock_guard lock(_mutex);
            snapshot = _listeners;
        }
        for (const auto& entry : snapshot)
            entry.second(args...);
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::pair<Id, Listener>> _listeners;
    Id _lastId = 0;
};

}  // namespace flasko
