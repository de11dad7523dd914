/*
 * Keeps one process-wide map from class name to plugin class, which the static methods fill,
 * search and empty.
 */
#include "profile/NativePlugin.h"

#include <map>

namespace flasko {

namespace {

std::map<std::string, std::shared_ptr<NativePluginClass>, std::less<>>& Classes() {
    // Built on first use, so registering works even during static initialisation. std::less<> lets
    // a string_view be searched without making a string.
    static std::map<std::string, std::shared_ptr<NativePluginClass>, std::less<>> classes;
    return classes;
}

}  // namespace

void NativePluginClasses::Register(std::string name, std::shared_ptr<NativePluginClass> pluginClass) {
    // A second registration under the same name replaces the first.
    Classes()[std::move(name)] = std::move(pluginClass);
}

void NativePluginClasses::UnRegister(std::string_view name) {
    auto it = Classes().find(name);
    if (it != Classes().end()) Classes().erase(it);
}

// The caller shares ownership, so a class it found outlives UnRegister and Clear.
std::shared_ptr<NativePluginClass> NativePluginClasses::Find(std::string_view name) {
    auto it = Classes().find(name);
    return it == Classes().end() ? nullptr : it->second;
}

void NativePluginClasses::Clear() {
    Classes().clear();
}

}  // namespace flasko
