#pragma once
// What game code asks of the device. Every native call goes through AndroidNativeInterface,
// so without a native plugin the calls do nothing and the queries answer false or none.
#include <optional>
#include <string>

namespace flasko {

class PlatformUtil {
public:
    // Logs the screen size; true (match the canvas width) when height / width is at least 2.
    static bool IsNeedScreenFit();
    static bool IsNeedScreenFit(int width, int height);

    static void ShareGame(const std::string& content);
    static void RateUs();
    static bool HaveNotificatoinPermission();
    static void Vibrate(int time);
    // The device id kept by the native side; none without a plugin.
    static std::optional<std::string> GetUUIDInKeychain();
    static std::string GetIDFV();
    static void InstallReferer();
    static void Home();
    static bool IsHighVersion(int version);
    // Region of the device's locale ("US"); empty when it names none.
    static std::string GetCurrentCountry();
};

}  // namespace flasko
