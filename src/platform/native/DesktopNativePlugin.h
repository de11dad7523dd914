#pragma once
// The maker's native plugin on the desktop: share copies the text to the clipboard, rate opens
// the store page, home minimises the window, vibrate is logged, the device id is a random UUID
// kept in the profile, and the install referrer is answered empty.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "profile/NativePlugin.h"

namespace flasko {

struct DesktopNativeSettings {
    bool NotificationPermission = true;
};

class DesktopNativePlugin : public NativePlugin {
public:
    // Preference key of the device id.
    static constexpr std::string_view UUIDKey = "DeviceUUID";

    explicit DesktopNativePlugin(DesktopNativeSettings settings = {});

    // Registers the plugin class under the name the game looks up. Call before the game's first
    // native call: the game looks its plugin up once.
    static void Install(DesktopNativeSettings settings = {});

    void Call(std::string_view method, NativeArgs args) override;
    bool CallBool(std::string_view method, NativeArgs args) override;
    std::optional<std::string> CallString(std::string_view method, NativeArgs args) override;

    // A random (version 4) UUID in its 36-character text form.
    static std::string NewUUID();
    static bool IsUUID(std::string_view text);

private:
    std::optional<std::string> DeviceUUID();

    DesktopNativeSettings _settings;
};

}  // namespace flasko
