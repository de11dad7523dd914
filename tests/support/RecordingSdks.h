/*
 * Fakes that answer a call from knobs in one SdkRecord and write what they receive into that same
 * record. InstallRecordingSdks hands one fake per SDK to the analytics helpers, all sharing the
 * record through a shared_ptr, so it stays readable even after a helper drops its fake. Callbacks
 * run inside the SDK call itself, with no thread or delay, except a remote config fetch that the
 * test holds back. Knobs are read at the moment of each call, so a test must set them before the
 * code under test reaches that call.
 */
#pragma once
// Recording fakes of the four SDKs the analytics layers call. The fakes are owned by the layers;
// the test keeps the shared record and the knobs.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AdjustSdk.h"
#include "analytics/AnalyticHelper.h"
#include "analytics/AnalyticSdk.h"
#include "analytics/FacebookSdk.h"
#include "analytics/FirebaseHelper.h"
#include "analytics/FirebaseSdk.h"

namespace flasko::test {

struct SdkRecord {
    // Knobs.
    FirebaseDependencyStatus firebaseStatus = FirebaseDependencyStatus::Available;
    // Set to nullopt to play a device for which Firebase returns no instance id.
    std::optional<std::string> instanceId = std::string("pseudo-0001");
    // The transparent std::less<> lets RemoteConfigValue look up a string_view without building a
    // string.
    std::map<std::string, std::string, std::less<>> remoteValues;  // as if fetched and active
    RemoteConfigFetchResult fetchResult;                           // how every fetch ends
    // While this is set, fetchResult is not used: the test ends the fetch itself by calling
    // heldFetch with a result of its choice.
    bool holdFetch = false;  // keep the fetch's answer in heldFetch instead of answering
    std::string googleAdId = "gaid-1234";

    // What arrived. A Firebase event without parameters has none (not an empty list).
    struct FirebaseEvent {
        std::string name;
        std::optional<std::vector<FirebaseParameter>> parameters;
    };
    std::vector<FirebaseEvent> firebaseEvents;
    std::vector<AdjustConfig> adjustStarts;
    std::vector<AdjustEvent> adjustEvents;
    std::vector<std::pair<std::string, std::string>> analyticSdkInits;
    FirebaseSdk::TextPairs remoteDefaults;
    // One entry per fetch, held ones included, so its size is also the number of fetches.
    std::vector<double> fetchCacheAges;
    // Holds one callback only: a second held fetch replaces the first, whose answer is then never
    // delivered.
    std::function<void(RemoteConfigFetchResult)> heldFetch;
    int activations = 0;
    std::function<void(const FirebaseMessage&)> onMessage;  // set once messaging started
    std::vector<std::string> facebookInits;
    int facebookActivations = 0;
    // Calls in arrival order across all SDKs ("firebase.check", "adjust.start", ...).
    std::vector<std::string> calls;

    std::vector<std::string> FirebaseNames() const {
        std::vector<std::string> names;
        for (const auto& e : firebaseEvents)
            names.push_back(e.name);
        return names;
    }
    std::vector<std::string> AdjustTokens() const {
        std::vector<std::string> tokens;
        for (const auto& e : adjustEvents)
            tokens.push_back(e.token);
        return tokens;
    }
};

class RecordingFirebase : public FirebaseSdk {
public:
    explicit RecordingFirebase(std::shared_ptr<SdkRecord> r) : _r(std::move(r)) {}
    void CheckAndFixDependencies(std::function<void(FirebaseDependencyStatus)> onStatus) override {
        // The call is noted before the callback runs, here and in the other fakes, because the
        // callback may call an SDK again. Noted afterwards, the nested call would stand ahead of
        // the one that caused it in calls.
        _r->calls.push_back("firebase.check");
        onStatus(_r->firebaseStatus);
    }
    void GetAnalyticsInstanceId(std::function<void(std::optional<std::string>)> onId) override {
        _r->calls.push_back("firebase.instanceId");
        onId(_r->instanceId);
    }
    void LogEvent(std::string_view name) override {
        // Events go only to firebaseEvents, not to calls, so their order relative to other SDK
        // calls is not kept.
        _r->firebaseEvents.push_back({std::string(name), std::nullopt});
    }
    void LogEvent(std::string_view name, std::span<const FirebaseParameter> parameters) override {
        // Name and parameters are copied, since a string_view and a span only borrow the caller's
        // memory and the record outlives the call. An empty span still yields a present, empty
        // list, unlike the overload above.
        _r->firebaseEvents.push_back(
            {std::string(name), std::vector<FirebaseParameter>(parameters.begin(), parameters.end())});
    }
    void SetRemoteConfigDefaults(const TextPairs& defaults) override {
        _r->calls.push_back("firebase.defaults");
        _r->remoteDefaults = defaults;
    }
    void FetchRemoteConfig(double cacheExpirationSeconds,
                           std::function<void(RemoteConfigFetchResult)> onDone) override {
        _r->calls.push_back("firebase.fetch");
        _r->fetchCacheAges.push_back(cacheExpirationSeconds);
        if (_r->holdFetch) {
            _r->heldFetch = std::move(onDone);
            return;
        }
        onDone(_r->fetchResult);
    }
    void ActivateRemoteConfig(std::function<void(bool)> onDone) override {
        _r->calls.push_back("firebase.activate");
        // Activation is only counted and always succeeds. It does not change what the value
        // getters return, as remoteValues are visible from the start.
        ++_r->activations;
        onDone(true);
    }
    std::optional<std::string> RemoteConfigValue(std::string_view key) override {
        // A remote value wins over a default of the same key; nullopt means that neither has it.
        const auto it = _r->remoteValues.find(key);
        if (it != _r->remoteValues.end()) return it->second;
        for (const auto& [name, value] : _r->remoteDefaults)
            if (name == key) return value;
        return std::nullopt;
    }
    TextPairs RemoteConfigValues() override {
        // Merges with the same precedence as RemoteConfigValue: defaults a=1, b=2 and remote
        // values b=3, c=4 give a=1, b=3, c=4.
        std::map<std::string, std::string> all(_r->remoteDefaults.begin(), _r->remoteDefaults.end());
        for (const auto& [key, value] : _r->remoteValues)
            all[key] = value;
        return TextPairs(all.begin(), all.end());
    }
    void StartMessaging(std::function<void(const std::string&)> onToken,
                        std::function<void(const FirebaseMessage&)> onMessage) override {
        _r->calls.push_back("firebase.messaging");
        // The token arrives before onMessage is stored, so code running inside onToken still finds
        // the record's onMessage unset. Afterwards the test delivers a push by calling that stored
        // function.
        onToken("token-0001");
        _r->onMessage = std::move(onMessage);
    }

private:
    std::shared_ptr<SdkRecord> _r;
};

class RecordingAdjust : public AdjustSdk {
public:
    explicit RecordingAdjust(std::shared_ptr<SdkRecord> r) : _r(std::move(r)) {}
    void Start(const AdjustConfig& config) override {
        _r->calls.push_back("adjust.start");
        _r->adjustStarts.push_back(config);
    }
    void TrackEvent(const AdjustEvent& event) override { _r->adjustEvents.push_back(event); }
    void GetGoogleAdId(std::function<void(const std::string&)> onId) override {
        _r->calls.push_back("adjust.googleAdId");
        onId(_r->googleAdId);
    }

private:
    std::shared_ptr<SdkRecord> _r;
};

class RecordingAnalyticSdk : public AnalyticSdk {
public:
    explicit RecordingAnalyticSdk(std::shared_ptr<SdkRecord> r) : _r(std::move(r)) {}
    void Init(const std::string& appId, const std::string& serverUrl) override {
        _r->calls.push_back("analyticsdk.init");
        _r->analyticSdkInits.emplace_back(appId, serverUrl);
    }

private:
    std::shared_ptr<SdkRecord> _r;
};

class RecordingFacebook : public FacebookSdk {
public:
    explicit RecordingFacebook(std::shared_ptr<SdkRecord> r) : _r(std::move(r)) {}
    void Init(const std::string& appId, std::function<void()> onInitComplete) override {
        _r->calls.push_back("facebook.init");
        _r->facebookInits.push_back(appId);
        // Completion is reported before Init returns, so an activation made in the callback is
        // recorded directly after this init.
        onInitComplete();
    }
    void ActivateApp() override {
        _r->calls.push_back("facebook.activate");
        ++_r->facebookActivations;
    }

private:
    std::shared_ptr<SdkRecord> _r;
};

// Wires fresh fakes sharing one record into the layers.
inline std::shared_ptr<SdkRecord> InstallRecordingSdks() {
    // Each call makes a new record, so nothing noted by earlier fakes carries over.
    auto record = std::make_shared<SdkRecord>();
    FirebaseHelper::Instance().SetSdk(std::make_unique<RecordingFirebase>(record));
    AnalyticHelper::Instance().SetAdjustSdk(std::make_unique<RecordingAdjust>(record));
    AnalyticHelper::Instance().SetAnalyticSdk(std::make_unique<RecordingAnalyticSdk>(record));
    AnalyticHelper::Instance().SetFacebookSdk(std::make_unique<RecordingFacebook>(record));
    return record;
}

}  // namespace flasko::test
