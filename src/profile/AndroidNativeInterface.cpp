/*
 * Finds the plugin object in the constructor; a missing class or field leaves _plugin null and is
 * logged there.
 */
#include "profile/AndroidNativeInterface.h"

#include "engine/BrioLog.h"

namespace flasko {

AndroidNativeInterface::AndroidNativeInterface() {
    if (auto pluginClass = NativePluginClasses::Find(PluginClassName))
        _plugin = pluginClass->GetStatic(InstanceField);
    if (!_plugin)
        BrioLog::Log(*this, "Native", "No native plugin {0}; native calls do nothing", PluginClassName);
}

}  // namespace flasko
