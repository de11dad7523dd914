#pragma once
// How the game reaches native plugins: by method name, with plain arguments, the way a phone
// engine calls into native classes. A plugin class has static methods and static fields that
// hold plugin objects; the platform layer registers its classes by their fully qualified name.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace flasko {

using NativeArg = std::variant<bool, int, std::string>;
using NativeArgs = std::span<const NativeArg>;

// Explicit, so that a text never turns into a bool on the way.
inline NativeArg ToNativeArg(bool value) {
    return NativeArg(std::in_place_type<bool>, value);
}
inline NativeArg ToNativeArg(int value) {
    return NativeArg(std::in_place_type<int>, value);
}
inline NativeArg ToNativeArg(const char* value) {
    return NativeArg(std::in_place_type<std::string>, value);
}
inline NativeArg ToNativeArg(std::string_view value) {
    return NativeArg(std::in_place_type<std::string>, value);
}
inline NativeArg ToNativeArg(const std::string& value) {
    return NativeArg(std::in_place_type<std::string>, value);
}

// One native plugin object. A method the object does not know answers false or none.
class NativePlugin {
public:
    virtual ~NativePlugin() = default;
    virtual void Call(std::string_view method, NativeArgs args) = 0;
    virtual bool CallBool(std::string_view method, NativeArgs args) = 0;
    virtual std::optional<std::string> CallString(std::string_view method, NativeArgs args) = 0;
};

// One native plugin class.
class NativePluginClass {
public:
    virtual ~NativePluginClass() = default;
    virtual void CallStatic(std::string_view method, NativeArgs args) = 0;
    // The object held by a static field; null when the field is missing or not set yet.
    virtual std::shared_ptr<NativePlugin> GetStatic(std::string_view field) = 0;
};

// The native classes the platform layer provides, by fully qualified class name.
class NativePluginClasses {
public:
    static void Register(std::string name, std::shared_ptr<NativePluginClass> pluginClass);
    static void UnRegister(std::string_view name);
    static std::shared_ptr<NativePluginClass> Find(std::string_view name);
    static void Clear();
};

}  // namespace flasko
