/*
 * Puts recorders in place of the outside world, boots the game to the board and then lets tests
 * work the menus with queued taps. The recorders go in before the launch, so the game already
 * starts against them. The dialog helpers build on each other: About is reached through Settings,
 * and each waits for the pop animation before it looks for the panel. Settings, sound output and
 * analytics are global and outlive a test, which is why TearDown puts them back.
 */
#pragma once
// The game booted into a level with everything the menu dialogs reach recorded: the native
// plugin (vibration), the web pages opened through the shell, the analytics SDKs and the sounds.
// Developer mode starts off and the deployment settings at their defaults.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "engine/AppShell.h"
#include "engine/Button.h"
#include "engine/PanelManager.h"
#include "profile/GStaticDefine.h"
#include "profile/GameConfig.h"
#include "support/AnalyticsFixture.h"
#include "support/FakeNativePlugin.h"
#include "support/GameBootFixture.h"
#include "support/RecordingSdks.h"
#include "view/BtnCommon.h"
#include "view/BtnSwitch.h"
#include "view/CellSettingContent.h"
#include "view/PanelGame.h"
#include "view/PanelPopAbout.h"
#include "view/PanelPopPersonalize.h"
#include "view/PanelPopSetting.h"

namespace flasko::test {

class SettingsFixture : public GameBootFixture {
protected:
    static constexpr int kLevel = 5;

    void SetUp() override {
        GameBootFixture::SetUp();
        GStaticDefine::SetDeveloperMode(false);
        GameConfig::ApplySettings(GameConfigSettings{});
        plugin = InstallMakerPlugin();
        // Reports success without opening anything, so the game goes on as if the page had been
        // shown.
        AppShell::SetOpenUrlAction([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        ResetAnalyticsSingletons();
        sdk = InstallRecordingSdks();
        SoundManager::SetAudio(&audio);
        StatusManager::SetLaunchTime(4);
        // Highest and current level are the same, so the game starts on the newest level reached.
        StatusManager::SetHighestLevelIndex(kLevel);
        StatusManager::SetNowLevelIndex(kLevel);
        Launch();
        ASSERT_TRUE(StepUntilBoard());
        // Forgets the sounds of the boot, so Clicks starts from zero. The plugin calls, opened
        // pages and analytics events are not cleared here.
        audio.played.clear();
    }
    // SoundManager holds a plain pointer to the audio member, so it must be reset before the
    // fixture goes away. That happens after the base class has shut the game down, which may still
    // use it.
    void TearDown() override {
        GStaticDefine::SetDeveloperMode(false);
        GameConfig::ApplySettings(GameConfigSettings{});
        GameBootFixture::TearDown();
        SoundManager::SetAudio(nullptr);
        ResetAnalyticsSingletons();
    }

    // The game reaches the plugin through an instance field of a registered class. The same fake
    // is stored there and returned, so the test reads the calls the game makes. Registration has
    // to come before Launch.
    std::shared_ptr<FakeNativePlugin> InstallMakerPlugin() {
        auto cls = std::make_shared<FakeNativePluginClass>();
        auto fake = std::make_shared<FakeNativePlugin>();
        cls->fields[std::string(AndroidNativeInterface::InstanceField)] = fake;
        NativePluginClasses::Register(std::string(AndroidNativeInterface::PluginClassName), cls);
        return fake;
    }

    // A finger on the centre of the node, through the hit test.
    void Tap(const Node& node) {
        // The tap is only queued, so frames must be stepped before its effect can be checked.
        Input::Instance().QueueTap(node.WorldRectCenter());
        Step(2);
    }
    void Tap(const Component* part) {
        // A failed assertion leaves only this helper; the calling test carries on.
        ASSERT_NE(part, nullptr);
        Tap(*part->GetNode());
    }

    // Until a dialog has popped in, or one on its way out has gone.
    void Settle() { StepSeconds(std::max(PanelPopBase::PopInTime, PanelPopBase::PopOutTime) + 0.05f); }

    // The result is looked up after the tap and not taken for granted, so a dialog that did not
    // open shows up as null.
    PanelPopSetting* OpenSettings() {
        Tap(Screen()->BtnOption);
        Settle();
        return Settings();
    }
    // Leaves the settings dialog's own path in use, and gives null early if that dialog did not
    // open.
    PanelPopAbout* OpenAbout() {
        PanelPopSetting* settings = OpenSettings();
        if (!settings) return nullptr;
        Tap(settings->CellAbout);
        Settle();
        return About();
    }
    static PanelPopSetting* Settings() { return PanelManager::Instance().Find<PanelPopSetting>(); }
    static PanelPopAbout* About() { return PanelManager::Instance().Find<PanelPopAbout>(); }
    static PanelPopPersonalize* Personalize() { return PanelManager::Instance().Find<PanelPopPersonalize>(); }

    // Copies the matching calls in the order they were made; other plugin calls are left out.
    std::vector<NativeCall> Vibrations() const {
        std::vector<NativeCall> found;
        for (const auto& c : plugin->calls)
            if (c.method == "Vibrate") found.push_back(c);
        return found;
    }
    size_t Clicks() const { return std::count(audio.played.begin(), audio.played.end(), "btn_click3"); }
    // Counts over the whole record, including events sent during the boot, so a test of one action
    // compares the count before and after it.
    int Events(const std::string& name) const {
        const auto names = sdk->FirebaseNames();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

    std::shared_ptr<FakeNativePlugin> plugin;
    std::shared_ptr<SdkRecord> sdk;
    std::vector<std::string> opened;
    RecordingAudio audio;
};

}  // namespace flasko::test
