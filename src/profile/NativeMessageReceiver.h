#pragma once
// Receives the maker's plugin's messages for the game (object name "NativeMessageReceiver").
// Listens from construction to destruction; the app keeps one for the whole run.
#include <string>
#include <string_view>

namespace flasko {

class NativeMessageReceiver {
public:
    static constexpr std::string_view ObjectName = "NativeMessageReceiver";

    NativeMessageReceiver();
    ~NativeMessageReceiver();
    NativeMessageReceiver(const NativeMessageReceiver&) = delete;
    NativeMessageReceiver& operator=(const NativeMessageReceiver&) = delete;

    // The push device token: kept in MobleInfoManager.
    void SetDeviceToken(const std::string& token);
    // The install referrer answer: only logged, nothing reads it.
    void SetInstallReferer(const std::string& referrer);
};

}  // namespace flasko
