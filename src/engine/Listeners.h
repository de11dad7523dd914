#pragma once
// A list of callbacks with add (returns an id), remove by id and clear. Invoking runs a snapshot,
// so a callback may add, remove or clear listeners, or destroy the owner's node.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace flasko {

using ListenerId = int;

template <class... Args>
class Listeners {
public:
    using Fn = std::function<void(Args...)>;

    ListenerId Add(Fn fn) {
        _entries.push_back({_next, std::move(fn)});
        return _next++;
    }
    bool Remove(ListenerId id) {
        auto it = std::find_if(_entries.begin(), _entries.end(), [id](const Entry& e) { return e.id == id; });
        if (it == _entries.end()) return false;
        _entries.erase(it);
        return true;
    }
    void Clear() { _entries.clear(); }
    size_t Count() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }

    void Invoke(Args... args) const {
        if (_entries.empty()) return;
        const std::vector<Entry> snapshot = _entries;
        for (const auto& e : snapshot)
            e.fn(args...);
    }

private:
    struct Entry {
        ListenerId id;
        Fn fn;
    };
    std::vector<Entry> _entries;
    ListenerId _next = 1;
};

}  // namespace flasko
