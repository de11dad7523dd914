#pragma once
// How the game reaches native plugins: by method name, with plain arguments, the way a phone
// engine calls into native classes. A plugin class has static methods, static fields that hold
// plugin objects, and may make new objects; the platform layer registers its classes by their
// fully qualified name.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace flasko {

class NativePlugin;
struct NativeBundle;

// A null argument (a placement that is not given).
struct NativeNull {
    bool operator==(const NativeNull&) const = default;
};
using NativeObject = std::shared_ptr<NativePlugin>;
using NativeBundlePtr = std::shared_ptr<const NativeBundle>;

using NativeArg =
    std::variant<bool, int, std::string, int64_t, float, double, NativeNull, NativeObject, NativeBundlePtr>;
using NativeArgs = std::span<const NativeArg>;

// A platform key-value bundle: typed entries in the order they were put.
struct NativeBundle {
    std::vector<std::pair<std::string, NativeArg>> Entries;
    bool operator==(const NativeBundle&) const = default;
};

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
inline NativeArg ToNativeArg(int64_t value) {
    return NativeArg(std::in_place_type<int64_t>, value);
}
inline NativeArg ToNativeArg(float value) {
    return NativeArg(std::in_place_type<float>, value);
}
inline NativeArg ToNativeArg(double value) {
    return NativeArg(std::in_place_type<double>, value);
}
inline NativeArg ToNativeArg(NativeNull value) {
    return NativeArg(std::in_place_type<NativeNull>, value);
}
inline NativeArg ToNativeArg(const std::optional<std::string>& value) {
    return value ? ToNativeArg(*value) : ToNativeArg(NativeNull{});
}
inline NativeArg ToNativeArg(NativeObject value) {
    return NativeArg(std::in_place_type<NativeObject>, std::move(value));
}
inline NativeArg ToNativeArg(NativeBundlePtr value) {
    return NativeArg(std::in_place_type<NativeBundlePtr>, std::move(value));
}

// The argument as that type, or null when it holds another (a plugin reads its arguments so).
template <class T>
const T* NativeArgAs(NativeArgs args, size_t index) {
    return index < args.size() ? std::get_if<T>(&args[index]) : nullptr;
}

// One native plugin object. A method the object does not know answers false, zero or none.
class NativePlugin {
public:
    virtual ~NativePlugin() = default;
    virtual void Call(std::string_view method, NativeArgs args) = 0;
    virtual bool CallBool(std::string_view method, NativeArgs args) = 0;
    virtual std::optional<std::string> CallString(std::string_view method, NativeArgs args) = 0;
    virtual int CallInt(std::string_view, NativeArgs) { return 0; }
    virtual double CallDouble(std::string_view, NativeArgs) { return 0; }
    virtual NativeObject CallObject(std::string_view, NativeArgs) { return nullptr; }
};

// One native plugin class.
class NativePluginClass {
public:
    virtual ~NativePluginClass() = default;
    virtual void CallStatic(std::string_view method, NativeArgs args) = 0;
    // The object held by a static field; null when the field is missing or not set yet.
    virtual std::shared_ptr<NativePlugin> GetStatic(std::string_view field) = 0;
    // Static methods with a result; a method the class does not know answers false, zero or none.
    virtual bool CallStaticBool(std::string_view, NativeArgs) { return false; }
    virtual int CallStaticInt(std::string_view, NativeArgs) { return 0; }
    virtual double CallStaticDouble(std::string_view, NativeArgs) { return 0; }
    virtual std::optional<std::string> CallStaticString(std::string_view, NativeArgs) { return std::nullopt; }
    // A new object of the class; null for a class that makes none.
    virtual NativeObject NewObject(NativeArgs) { return nullptr; }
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
