/*
 * Answers the game's native plugin calls on the desktop, chosen by method name. Install registers
 * a class object that owns one DesktopNativePlugin and hands it out through its instance field;
 * later calls go to that plugin with a method name and loosely typed arguments. Actions go to
 * AppShell or the log, and the install referrer goes back as a routed message. The device id is
 * read from the preference store, and is made and saved there when no well-formed one is found.
 */
#include "platform/native/DesktopNativePlugin.h"

#include <openssl/rand.h>

#include <array>
#include <random>

#include "engine/AppShell.h"
#include "engine/BrioLog.h"
#include "engine/NativeMessageRouter.h"
#include "engine/PreferenceStore.h"
#include "engine/StoreError.h"
#include "profile/AndroidNativeInterface.h"
#include "profile/GameConfig.h"
#include "profile/NativeMessageReceiver.h"

namespace flasko {

namespace {

// Null both when the argument is missing and when it holds another type, so callers need one test.
// The pointer is good only as long as the arguments are.
const std::string* NativeTextArg(NativeArgs args, size_t index) {
    return index < args.size() ? std::get_if<std::string>(&args[index]) : nullptr;
}

const int* NativeIntArg(NativeArgs args, size_t index) {
    return index < args.size() ? std::get_if<int>(&args[index]) : nullptr;
}

template <class... Args>
void Line(std::string_view message, const Args&... args) {
    BrioLog::Log(std::string("DesktopNativePlugin"), "Native", message, args...);
}

class DesktopNativePluginClass : public NativePluginClass {
public:
    explicit DesktopNativePluginClass(DesktopNativeSettings settings)
        : _instance(std::make_shared<DesktopNativePlugin>(settings)) {}

    void CallStatic(std::string_view method, NativeArgs) override {
        Line("Unknown static method {0}", method);
    }
    // Hands out the same plugin at each request; any other field name gives null.
    std::shared_ptr<NativePlugin> GetStatic(std::string_view field) override {
        return field == AndroidNativeInterface::InstanceField ? _instance : nullptr;
    }

private:
    std::shared_ptr<DesktopNativePlugin> _instance;
};

}  // namespace

DesktopNativePlugin::DesktopNativePlugin(DesktopNativeSettings settings) : _settings(settings) {}

void DesktopNativePlugin::Install(DesktopNativeSettings settings) {
    NativePluginClasses::Register(std::string(AndroidNativeInterface::PluginClassName),
                                  std::make_shared<DesktopNativePluginClass>(settings));
}

void DesktopNativePlugin::Call(std::string_view method, NativeArgs args) {
    if (method == "ShareGame") {
        const std::string* text = NativeTextArg(args, 0);
        // Leaves before the clipboard is touched, so a call without a text keeps what the player
        // had copied.
        if (!text) {
            Line("ShareGame without a text");
            return;
        }
        if (AppShell::SetClipboardText(*text)) Line("ShareGame: the text is on the clipboard");
    } else if (method == "RateUs") {
        AppShell::OpenUrl(GameConfig::URL_Store());
    } else if (method == "Home") {
        AppShell::Minimize();
    } else if (method == "Vibrate") {
        const int* time = NativeIntArg(args, 0);
        // A missing or non-integer duration is logged as 0.
        Line("Vibrate {0} ms", time ? *time : 0);
    } else if (method == "InstallReferer") {
        // No store hands a desktop build a referrer: the answer is always empty.
        Line("InstallReferer requested");
        // Call returns nothing, so the answer travels as a message to the receiver object,
        // addressed by name.
        NativeMessageRouter::Instance().Send(std::string(NativeMessageReceiver::ObjectName),
                                             "SetInstallReferer", "");
    } else {
        Line("Unknown method {0}", method);
    }
}

bool DesktopNativePlugin::CallBool(std::string_view method, NativeArgs) {
    if (method == "HaveNotificatoinPermission") return _settings.NotificationPermission;
    Line("Unknown bool method {0}", method);
    return false;
}

std::optional<std::string> DesktopNativePlugin::CallString(std::string_view method, NativeArgs) {
    if (method == "GetUUID") return DeviceUUID();
    Line("Unknown text method {0}", method);
    return std::nullopt;
}

std::optional<std::string> DesktopNativePlugin::DeviceUUID() {
    try {
        auto& store = PreferenceStore::Default();
        std::string id = store.GetString(UUIDKey);
        // Anything stored that is not in UUID form is replaced, and the new id is used from then
        // on.
        if (!IsUUID(id)) {
            id = NewUUID();
            // Saved before it is returned: if the store throws here, the catch below answers with
            // no id instead of one that was never kept.
            store.SetString(UUIDKey, id);
        }
        return std::optional<std::string>(std::in_place, id);
    } catch (const StoreError& error) {
        // Better no id than one that changes with every launch.
        Log::Error(std::string("Device id not available: ") + error.what());
        return std::nullopt;
    }
}

std::string DesktopNativePlugin::NewUUID() {
    std::array<unsigned char, 16> bytes{};
    // RAND_bytes reports success with 1. Otherwise all sixteen bytes are drawn again from
    // random_device, keeping the low eight bits of each draw.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        std::random_device device;
        for (auto& b : bytes)
            b = static_cast<unsigned char>(device());
    }
    // Keeps the low four bits and sets the high four to 0100: 0xa7 becomes 0x47, so the 13th hex
    // digit is always 4.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4
    // Sets the top two bits to 10: 0xff becomes 0xbf, so the 17th hex digit is 8, 9, a or b.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before these bytes give groups of 8, 4, 4, 4 and 12 digits: 32 digits and 4
        // dashes make the 36 characters reserved. They land at positions 8, 13, 18 and 23, where
        // IsUUID looks for them.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0f];
    }
    return text;
}

// Checks the form only: length, dash positions and hex digits of either case. The version and
// variant digits are not examined, so a stored id of another UUID version is kept.
bool DesktopNativePlugin::IsUUID(std::string_view text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

}  // namespace flasko
