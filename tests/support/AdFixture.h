#pragma once
// The ad bridge against the desktop ad plugin, headless: a fresh install with the packaged tables,
// recording analytics SDKs (started), the house-ad templates and the plugin, installed with the
// settings a test gives. Game time moves only by Step; the 0.3 s close announcements wait on the
// wall clock, so StepUntil steps frames until they have arrived.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/App.h"
#include "engine/Audio.h"
#include "engine/EngineFixture.h"
#include "engine/GameClock.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PanelManager.h"
#include "engine/Scheduler.h"
#include "engine/TweenManager.h"
#include "platform/zyad/DesktopAdPlugin.h"
#include "platform/zyad/HouseAdOverlay.h"
#include "profile/SoundManager.h"
#include "support/AnalyticsFixture.h"
#include "support/AppSteps.h"
#include "support/FakeNativePlugin.h"

namespace flasko::test {

// An audio whose master switch the test can read (the full-screen ads turn it off).
class SwitchableAudio : public Audio {
public:
    bool HasDevice() const override { return true; }
    bool Enabled() const override { return enabled; }
    void SetEnabled(bool on) override { enabled = on; }
    bool LoadClip(std::string_view) override { return true; }
    void PlayOnce(std::string_view, float) override {}
    void StopAll() override {}
    AudioSource* AcquireSource() override { return nullptr; }
    void ReturnSource(AudioSource*) override {}
    int SourceCount() const override { return 0; }
    int FreeSourceCount() const override { return 0; }
    bool enabled = true;
};

class AdFixture : public AnalyticsFixture, protected AppSteps {
protected:
    void SetUp() override {
        AnalyticsFixture::SetUp();
        ResetAdEngine();
        ResetNativeBridges();
        Analytics().InitSDK();
        sdk->adjustEvents.clear();
        sdk->firebaseEvents.clear();
        HouseAdOverlay::RegisterTemplates();
        SoundManager::SetAudio(&audio);
    }
    void TearDown() override {
        plugin.reset();
        ResetAdEngine();
        ResetNativeBridges();
        AnalyticsFixture::TearDown();
    }
    static void ResetAdEngine() {
        TweenManager::Instance().KillAll();
        Scheduler::Instance().StopAll();
        ResetEngine();
        GameClock::SetTimeScale(1);
    }

    // Short waits so the tests stay quick; everything else as a new player has it.
    static AdPluginConfig Quick() {
        AdPluginConfig config;
        config.LoadSeconds = 1;
        config.InterstitialCloseSeconds = 3;
        config.RewardedSeconds = 4;
        return config;
    }
    DesktopAdPlugin& Install(AdPluginConfig config = Quick()) {
        std::filesystem::remove(folder / DesktopAdPlugin::RecordFile);
        overlay = std::make_shared<HouseAdOverlay>();
        plugin = std::make_shared<DesktopAdPlugin>(std::move(config), overlay,
                                                   folder / DesktopAdPlugin::RecordFile);
        DesktopAdPlugin::Register(plugin);
        return *plugin;
    }
    // The handler started as the game starts it, and the plugin's start answered.
    void StartHandler(bool enableAd = true) {
        ZyAdHandler::Instance().InitSDK(enableAd);
        StepSeconds(DesktopAdPlugin::StartSeconds + 0.05f);
    }

    // A finger tap on a node, through the hit test.
    void Tap(const Node& node) {
        Input::Instance().QueueTap(node.WorldRectCenter());
        Step(2);
    }
    void TapAdClose() {
        Node* close = AdLayerNode("BtnAdClose");
        ASSERT_NE(close, nullptr) << "no close button on screen";
        Tap(*close);
    }
    // The topmost active node of that name on the ad layer.
    static Node* AdLayerNode(const std::string& name) {
        return FindActive(PanelManager::Instance().LayerRoot(PanelLayer::Ad), name);
    }
    static Node* FindActive(Node& n, const std::string& name) {
        if (!n.ActiveInHierarchy()) return nullptr;
        Node* found = n.Name() == name ? &n : nullptr;
        for (size_t i = 0; i < n.ChildCount(); ++i) {
            if (Node* deeper = FindActive(*n.Child(i), name)) found = deeper;
        }
        return found;
    }
    static Panel* FullScreenAd() { return PanelManager::Instance().TopPanel(PanelLayer::Ad); }

    // The plugin's record: every call that changes something and every event it sent.
    std::vector<nlohmann::json> Record() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(folder / DesktopAdPlugin::RecordFile);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    // The calls made, by method name, in order ("loadBanner").
    std::vector<std::string> Calls() const {
        std::vector<std::string> names;
        for (const auto& line : Record())
            if (line.contains("call")) names.push_back(line["call"]);
        return names;
    }
    // The arguments of every call of one method.
    std::vector<nlohmann::json> ArgsOf(std::string_view method) const {
        std::vector<nlohmann::json> list;
        for (const auto& line : Record())
            if (line.contains("call") && line["call"] == method) list.push_back(line["args"]);
        return list;
    }
    size_t CountOf(std::string_view method) const { return ArgsOf(method).size(); }
    // The event types sent, in order.
    std::vector<std::string> Events() const {
        std::vector<std::string> types;
        for (const auto& line : Record())
            if (line.contains("event")) types.push_back(line["event"]["type"]);
        return types;
    }
    // The Adjust tokens of the events that reached Adjust.
    std::vector<std::string> AdjustTokens() const { return sdk->AdjustTokens(); }
    size_t AdjustCount(std::string_view eventName) const {
        const auto* row = TemplateManager::Instance().GetAdanalyticTemplate().Find(eventName);
        if (!row) return 0;
        size_t n = 0;
        for (const auto& token : AdjustTokens())
            n += token == row->AndroidWord;
        return n;
    }

    // Unit ids of the default settings.
    static const AdConfigSettings& Ids() { return AdConfig::Settings(); }

    SwitchableAudio audio;
    std::shared_ptr<HouseAdOverlay> overlay;
    std::shared_ptr<DesktopAdPlugin> plugin;
};

}  // namespace flasko::test
