#pragma once
// Typed messages: handlers register per message type and are called synchronously, in
// registration order. A handler is identified by its object and method, so unregistering
// with a freshly made (object, method) pair removes the registration made earlier.
// Sends nested inside a handler are delivered at once. Main thread only.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace flasko {

class EventBus {
public:
    // Identity of a handler: the receiving object and the bytes of its member-function pointer.
    struct HandlerId {
        const void* object = nullptr;
        unsigned char method[2 * sizeof(void*)] = {};
        bool operator==(const HandlerId& o) const {
            return object == o.object && std::memcmp(method, o.method, sizeof method) == 0;
        }
    };

    template <class Msg, class Obj>
    static HandlerId Register(Obj* object, void (Obj::*method)(const Msg&)) {
        HandlerId id = MakeId(object, method);
        Register<Msg>(id, [object, method](const Msg& m) { (object->*method)(m); });
        return id;
    }
    template <class Msg, class Obj>
    static void UnRegister(Obj* object, void (Obj::*method)(const Msg&)) {
        UnRegister<Msg>(MakeId(object, method));
    }

    // Handlers without a method: the owner pointer and a caller-chosen tag form the identity.
    template <class Msg>
    static HandlerId Register(const void* owner, int tag, std::function<void(const Msg&)> handler) {
        HandlerId id;
        id.object = owner;
        std::memcpy(id.method, &tag, sizeof tag);
        Register<Msg>(id, std::move(handler));
        return id;
    }
    template <class Msg>
    static void UnRegister(const void* owner, int tag) {
        HandlerId id;
        id.object = owner;
        std::memcpy(id.method, &tag, sizeof tag);
        UnRegister<Msg>(id);
    }

    // Removes every handler registered by an object, for every message type.
    static void UnRegisterAll(const void* object);

    template <class Msg>
    static void Send(const Msg& message) {
        auto it = Channels().find(std::type_index(typeid(Msg)));
        if (it == Channels().end()) return;
        Channel& ch = it->second;
        ++ch.sending;
        const size_t count = ch.entries.size();  // handlers added during the send wait for the next one
        for (size_t i = 0; i < count; ++i) {
            if (ch.entries[i].alive) {
                // Copy: the handler may unregister itself and trigger no reallocation, but a nested
                // Register may grow the vector.
                auto fn = ch.entries[i].call;
                (*static_cast<std::function<void(const Msg&)>*>(fn.get()))(message);
            }
        }
        if (--ch.sending == 0) ch.Compact();
    }
    template <class Msg>
    static void Send() {
        Send(Msg{});
    }

    template <class Msg>
    static size_t HandlerCount() {
        auto it = Channels().find(std::type_index(typeid(Msg)));
        if (it == Channels().end()) return 0;
        return static_cast<size_t>(std::count_if(it->second.entries.begin(), it->second.entries.end(),
                                                 [](const Entry& e) { return e.alive; }));
    }

    static void Clear() { Channels().clear(); }

private:
    struct Entry {
        HandlerId id;
        std::shared_ptr<void> call;  // std::function<void(const Msg&)>
        bool alive = true;
    };
    struct Channel {
        std::vector<Entry> entries;
        int sending = 0;
        void Compact() {
            entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.alive; }),
                          entries.end());
        }
    };

    template <class Obj, class M>
    static HandlerId MakeId(Obj* object, M method) {
        static_assert(sizeof(M) <= sizeof(HandlerId::method));
        HandlerId id;
        id.object = object;
        std::memcpy(id.method, &method, sizeof method);
        return id;
    }

    template <class Msg>
    static void Register(const HandlerId& id, std::function<void(const Msg&)> fn) {
        Channel& ch = Channels()[std::type_index(typeid(Msg))];
        ch.entries.push_back(Entry{id, std::make_shared<std::function<void(const Msg&)>>(std::move(fn)), true});
    }

    template <class Msg>
    static void UnRegister(const HandlerId& id) {
        auto it = Channels().find(std::type_index(typeid(Msg)));
        if (it == Channels().end()) return;
        Channel& ch = it->second;
        for (auto& e : ch.entries) {
            if (e.alive && e.id == id) {
                e.alive = false;
                break;  // one registration per unregister, like removing a delegate
            }
        }
        if (ch.sending == 0) ch.Compact();
    }

    static std::unordered_map<std::type_index, Channel>& Channels();
};

}  // namespace flasko
