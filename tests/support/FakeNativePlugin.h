/*
 * Replaces the native side with in-memory doubles and puts the bridge back to its starting state
 * around each test. A lookup goes by class name through NativePluginClasses to a
 * FakeNativePluginClass, whose fields map yields the FakeNativePlugin; calls on that are logged in
 * order and answered from maps the test fills. The class registry and the static callbacks outlive
 * a single test, so the fixture resets them both before and after it, and a fake must be installed
 * after SetUp has run.
 */
#pragma once
// Native plugin fakes that record every call, and a fixture that gives each test a fresh
// profile, no native classes, fresh bridge singletons and an empty main-thread queue.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdConfig.h"
#include "ads/AdManager.h"
#include "ads/ZyAdHandler.h"
#include "ads/ZyLogger.h"
#include "ads/ZySdkAndroid.h"
#include "ads/ZySdkCallbacks.h"
#include "engine/AppShell.h"
#include "engine/MainThreadQueue.h"
#include "profile/AndroidNativeInterface.h"
#include "profile/BrioManager.h"
#include "profile/MobleInfoManager.h"
#include "profile/NativePlugin.h"
#include "profile/SoundManager.h"
#include "support/ProfileFixture.h"

namespace flasko::test {

struct NativeCall {
    std::string method;
    std::vector<NativeArg> args;
};

class FakeNativePlugin : public NativePlugin {
public:
    void Call(std::string_view method, NativeArgs args) override { Record(method, args); }
    bool CallBool(std::string_view method, NativeArgs args) override {
        Record(method, args);
        auto it = boolAnswers.find(std::string(method));
        // A method with no prepared answer gives false but is still recorded: with only "a" set to
        // true, CallBool("a") is true and CallBool("b") is false.
        return it != boolAnswers.end() && it->second;
    }
    std::optional<std::string> CallString(std::string_view method, NativeArgs args) override {
        Record(method, args);
        auto it = textAnswers.find(std::string(method));
        // A missing entry gives nullopt, which a caller can tell apart from an entry holding an
        // empty string.
        return it == textAnswers.end() ? std::nullopt : std::optional<std::string>(it->second);
    }

    std::vector<std::string> Methods() const {
        std::vector<std::string> names;
        for (const auto& c : calls)
            names.push_back(c.method);
        return names;
    }

    std::vector<NativeCall> calls;
    std::map<std::string, bool> boolAnswers;
    std::map<std::string, std::string> textAnswers;

private:
    void Record(std::string_view method, NativeArgs args) {
        // Copies the name and the arguments, because the view and the argument range need not
        // outlive the call.
        calls.push_back({std::string(method), std::vector<NativeArg>(args.begin(), args.end())});
    }
};

class FakeNativePluginClass : public NativePluginClass {
public:
    void CallStatic(std::string_view method, NativeArgs args) override {
        staticCalls.push_back({std::string(method), std::vector<NativeArg>(args.begin(), args.end())});
    }
    std::shared_ptr<NativePlugin> GetStatic(std::string_view field) override {
        // Noted before the lookup, so reading an absent field, which returns null, is recorded
        // too.
        fieldReads.emplace_back(field);
        auto it = fields.find(std::string(field));
        return it == fields.end() ? nullptr : it->second;
    }

    std::vector<NativeCall> staticCalls;
    std::vector<std::string> fieldReads;
    std::map<std::string, std::shared_ptr<NativePlugin>> fields;
};

// The ad bridge as at a new start: no handler, binding or receiver, the default ad settings.
inline void ResetAdBridge() {
    AdManager::DestroyInstance();
    ZyAdHandler::DestroyInstance();
    ZySdkAndroid::DestroyInstance();
    ZySdkCallbacks::DestroyInstance();
    // These callbacks are static, so destroying the AdManager instance does not empty them; each
    // is cleared by hand.
    AdManager::InterstitialCloseCallBack.Clear();
    AdManager::RewardedCloseCallBack.Clear();
    AdManager::RewardedGottenCallBack.Clear();
    ZyLogger::SetLogEnabled(false);
    AdConfig::ApplySettings({});
}

inline void ResetNativeBridges() {
    // Drained before anything is destroyed, so tasks left in the queue run now and not in the
    // middle of the next test.
    MainThreadQueue::Instance().Drain();
    ResetAdBridge();
    BrioManager::DestroyInstance();
    AndroidNativeInterface::DestroyInstance();
    MobleInfoManager::DestroyInstance();
    NativePluginClasses::Clear();
    BrioManager::IdfaTrackStateCallBack.Clear();
    BrioManager::GoogleOpenAdDismissCallBack.Clear();
    BrioManager::GoogleOpenAdShowCallBack.Clear();
    BrioManager::GoogleOpenAdInitSuccessCallBack.Clear();
    SoundManager::SetAudio(nullptr);
    AppShell::Reset();
}

// The maker's plugin as the game looks it up; returns the object to inspect.
inline std::shared_ptr<FakeNativePlugin> InstallFakeMakerPlugin() {
    auto cls = std::make_shared<FakeNativePluginClass>();
    auto plugin = std::make_shared<FakeNativePlugin>();
    // The map and the caller share ownership, so the returned plugin can still be inspected after
    // the registry is cleared.
    cls->fields[std::string(AndroidNativeInterface::InstanceField)] = plugin;
    NativePluginClasses::Register(std::string(AndroidNativeInterface::PluginClassName), cls);
    return plugin;
}

class NativeBridgeFixture : public testing::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        ResetNativeBridges();
    }
    void TearDown() override {
        // Runs before the base teardown, since the drain inside may execute tasks that still use
        // the profile.
        ResetNativeBridges();
        ProfileFixture::TearDown();
    }

    std::shared_ptr<FakeNativePlugin> InstallMakerPlugin() { return InstallFakeMakerPlugin(); }

    static size_t DrainMainThread() { return MainThreadQueue::Instance().Drain(); }
};

}  // namespace flasko::test
