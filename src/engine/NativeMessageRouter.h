#pragma once
// Messages from native code, addressed like a phone engine addresses them: an object name, a
// method name and one text argument. Native code may send from any thread; every message is
// delivered on the main thread, through the main-thread queue, to the handler registered for
// that object and method at the moment of delivery.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace flasko {

class NativeMessageRouter {
public:
    using Handler = std::function<void(const std::string& argument)>;

    static NativeMessageRouter& Instance();

    // Main thread. A second registration for the same object and method replaces the first.
    void Register(std::string_view objectName, std::string_view methodName, Handler handler);
    void UnRegister(std::string_view objectName, std::string_view methodName);
    void UnRegisterObject(std::string_view objectName);
    bool IsRegistered(std::string_view objectName, std::string_view methodName) const;

    // Any thread: queues the message for the main thread.
    void Send(std::string objectName, std::string methodName, std::string argument);

    // Main thread: delivers at once. A message nobody listens to is logged and dropped (false).
    bool Deliver(const std::string& objectName, const std::string& methodName, const std::string& argument);

private:
    using Key = std::pair<std::string, std::string>;

    mutable std::mutex _mutex;
    std::map<Key, Handler> _handlers;
};

}  // namespace flasko
