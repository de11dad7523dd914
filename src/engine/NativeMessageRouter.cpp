/*
 * Routes text messages to handlers kept in a map keyed by object and method name, with one mutex
 * around the map. Send moves its strings into a closure on the main-thread queue, and that closure
 * calls Deliver, which looks the handler up only then.
 */
#include "engine/NativeMessageRouter.h"

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

namespace flasko {

NativeMessageRouter& NativeMessageRouter::Instance() {
    // Never destroyed: singletons that unregister in their destructors may outlive any static.
    static NativeMessageRouter* router = new NativeMessageRouter();
    return *router;
}

void NativeMessageRouter::Register(std::string_view objectName, std::string_view methodName,
                                   Handler handler) {
    std::lock_guard lock(_mutex);
    _handlers[Key(objectName, methodName)] = std::move(handler);
}

void NativeMessageRouter::UnRegister(std::string_view objectName, std::string_view methodName) {
    std::lock_guard lock(_mutex);
    _handlers.erase(Key(objectName, methodName));
}

void NativeMessageRouter::UnRegisterObject(std::string_view objectName) {
    std::lock_guard lock(_mutex);
    for (auto it = _handlers.begin(); it != _handlers.end();) {
        // erase returns the entry after the removed one, so the loop does not step from a dead
        // iterator.
        it = it->first.first == objectName ? _handlers.erase(it) : std::next(it);
    }
}

bool NativeMessageRouter::IsRegistered(std::string_view objectName, std::string_view methodName) const {
    std::lock_guard lock(_mutex);
    return _handlers.count(Key(objectName, methodName)) != 0;
}

void NativeMessageRouter::Send(std::string objectName, std::string methodName, std::string argument) {
    // The closure keeps a bare this, which stays valid for the router from Instance because that
    // one is never deleted.
    MainThreadQueue::Instance().Post(
        [this, objectName = std::move(objectName), methodName = std::move(methodName),
         argument = std::move(argument)] { Deliver(objectName, methodName, argument); });
}

bool NativeMessageRouter::Deliver(const std::string& objectName, const std::string& methodName,
                                  const std::string& argument) {
    // Copied out first: a handler may register or unregister while it runs.
    Handler handler;
    {
        std::lock_guard lock(_mutex);
        auto it = _handlers.find(Key(objectName, methodName));
        if (it != _handlers.end()) handler = it->second;
    }
    if (!handler) {
        Log::Warning("Native message " + objectName + "." + methodName + " has no receiver; dropped");
        return false;
    }
    // Runs with the mutex released: it is not recursive, so a handler that calls Register would
    // otherwise block on its own thread.
    handler(argument);
    return true;
}

}  // namespace flasko
