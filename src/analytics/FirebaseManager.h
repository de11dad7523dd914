#pragma once
// The game's Firebase facade: start-up, the Firebase leg of analytics events, typed
// remote-config reads, the consent switch, the update check and the reaction to a finished
// fetch (on the main thread: GEvent_Firebase_FetchSuccess, then the update notice when the
// remote configuration announces a newer version).
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "analytics/AnalyticParams.h"
#include "engine/BrioSingleton.h"

namespace flasko {

class FirebaseManager : public BrioSingleton<FirebaseManager> {
public:
    // What the update notice shows.
    struct FirebaseUpdateInfo {
        std::string UpdateText;
        bool CanClose = true;
        std::string UpgdateVersion;
        bool operator==(const FirebaseUpdateInfo&) const = default;
    };

    // Opens the update notice; set by the dialogs' registration (nothing opens without it).
    static inline std::function<void(const FirebaseUpdateInfo&)> OpenUpdateDialog;

    // Once; called by the analytics start-up. Later calls do nothing.
    void InitSDK();

    // Dropped (with a log line) before Firebase has started.
    void LogEvent(std::string_view name, const AnalyticParams* params = nullptr);

    // The remote value of `key`, else its default. A key with neither reads as zero, false or
    // the empty text (and is logged).
    int GetIntRemoteConfig(std::string_view key);
    bool GetBoolRemoteConfig(std::string_view key);
    std::string GetStringRemoteConfig(std::string_view key);
    float GetFloatRemoteConfig(std::string_view key);
    double GetDoubleRemoteConfig(std::string_view key);

    // "boolean_gdpr_show"; false on any error.
    bool GDPRCheck();
    // The update announced by "update_popup" for a version older than it names, or nothing.
    std::optional<FirebaseUpdateInfo> UpdateCheck();
    // A version's decimal digits in order, as one number (1.10.2 gives 1102). Throws
    // std::invalid_argument for a version without digits or with more than a 32-bit number holds.
    static int VersionNumber(std::string_view version);

    // The analytics instance id, or nothing before it is known.
    std::optional<std::string> UserPseudoId() const;
    // A fetch succeeded in this run.
    bool IsFetchRemoteSuccess() const { return _isFetchRemoteSuccess.load(); }

    ~FirebaseManager();

private:
    friend class BrioSingleton<FirebaseManager>;
    FirebaseManager() = default;

    // Firebase's threads.
    void OnFirebaseInitSuccess();
    void OnRemoteConfigFetchSuccess();
    // The main thread.
    void OnFetchSuccessOnMainThread();

    bool _initStarted = false;
    std::atomic<bool> _isFetchRemoteSuccess{false};
    uint64_t _initListener = 0, _fetchListener = 0, _messageListener = 0;
};

}  // namespace flasko
