#pragma once
// The game's handle on the maker's native plugin. The plugin object is looked up once, on
// first use, as the static field "instance" of the plugin class; when the class or the field
// is missing every call does nothing and every query answers false or none, and the lookup is
// not retried.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/BrioSingleton.h"
#include "profile/NativePlugin.h"

namespace flasko {

class AndroidNativeInterface : public BrioSingleton<AndroidNativeInterface> {
public:
    // The plugin's class (a build setting) and the static field that holds its object.
    static constexpr std::string_view PluginClassName = "com.briovelmo.nativeplugin.BrioNativePlugin";
    static constexpr std::string_view InstanceField = "instance";

    bool HasPlugin() const { return _plugin != nullptr; }

    template <class... Args>
    void Call(std::string_view method, const Args&... args) {
        if (!_plugin) return;
        const std::array<NativeArg, sizeof...(Args)> list{ToNativeArg(args)...};
        _plugin->Call(method, list);
    }
    template <class... Args>
    bool CallBool(std::string_view method, const Args&... args) {
        if (!_plugin) return false;
        const std::array<NativeArg, sizeof...(Args)> list{ToNativeArg(args)...};
        return _plugin->CallBool(method, list);
    }
    template <class... Args>
    std::optional<std::string> CallString(std::string_view method, const Args&... args) {
        if (!_plugin) return std::nullopt;
        const std::array<NativeArg, sizeof...(Args)> list{ToNativeArg(args)...};
        return _plugin->CallString(method, list);
    }

private:
    friend class BrioSingleton<AndroidNativeInterface>;
    AndroidNativeInterface();

    std::shared_ptr<NativePlugin> _plugin;
};

}  // namespace flasko
