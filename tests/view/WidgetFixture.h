#pragma once
// A clean engine and a fresh install for the widget tests: an empty profile (sound on), the
// packaged tables, recording analytics SDKs, a recording audio, a rewarded-video source the test
// drives, and frames stepped at 60 per second.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Audio.h"
#include "engine/EngineFixture.h"
#include "engine/EventBus.h"
#include "engine/GameClock.h"
#include "engine/Input.h"
#include "engine/Scheduler.h"
#include "engine/TweenManager.h"
#include "profile/LanguageManager.h"
#include "profile/SoundManager.h"
#include "support/AnalyticsFixture.h"
#include "view/PoolManager.h"
#include "view/RewardedVideoAds.h"
#include "view/ToastManager.h"

namespace flasko::test {

// Records the clips played once.
class RecordingAudio : public Audio {
public:
    bool HasDevice() const override { return true; }
    bool Enabled() const override { return true; }
    void SetEnabled(bool) override {}
    bool LoadClip(std::string_view) override { return true; }
    void PlayOnce(std::string_view name, float) override { played.emplace_back(name); }
    void StopAll() override {}
    AudioSource* AcquireSource() override { return nullptr; }
    void ReturnSource(AudioSource*) override {}
    int SourceCount() const override { return 0; }
    int FreeSourceCount() const override { return 0; }
    std::vector<std::string> played;
};

// A rewarded video the test loads and answers.
struct FakeRewardedVideos : RewardedVideoSource {
    struct State {
        bool loaded = false;
        std::vector<RewardedVideoType> shown;
        std::vector<std::function<void(bool)>> pending;  // answers not yet given
    };
    explicit FakeRewardedVideos(std::shared_ptr<State> s) : state(std::move(s)) {}
    bool RewardedVideoLoaded() override { return state->loaded; }
    void ShowRewardVideo(RewardedVideoType type, std::function<void(bool)> onReward) override {
        state->shown.push_back(type);
        state->pending.push_back(std::move(onReward));
    }
    std::shared_ptr<State> state;
};

inline void ResetWidgetSingletons() {
    TweenManager::Instance().KillAll();
    Scheduler::Instance().StopAll();
    ResetEngine();
    PoolManager::DestroyInstance();
    ToastManager::DestroyInstance();
    RewardedVideoAds::DestroyInstance();
    GameClock::SetTimeScale(1);
}

class WidgetTest : public AnalyticsFixture {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        AnalyticsFixture::SetUp();
        ResetWidgetSingletons();
        Analytics().InitSDK();
        sdk->firebaseEvents.clear();
        SoundManager::SetAudio(&audio);
        ads = std::make_shared<FakeRewardedVideos::State>();
        RewardedVideoAds::Instance().SetSource(std::make_unique<FakeRewardedVideos>(ads));
        LanguageManager::Instance().Init(SystemLanguage::English, {});
    }
    void TearDown() override {
        ResetWidgetSingletons();
        SoundManager::SetAudio(nullptr);
        AnalyticsFixture::TearDown();
    }

    Node& CanvasRoot() { return Canvas::Instance().Root(); }

    // Frames of game time; `seconds` is rounded to whole frames.
    void Run(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i)
            App::Instance().Step(kFrame);
    }
    // A finger tap on the centre of a node, through the hit test.
    void Tap(const Node& node) {
        Input::Instance().QueueTap(node.WorldRectCenter());
        App::Instance().Step(kFrame);
        App::Instance().Step(kFrame);
    }
    void PointerDown(const Node& node) {
        Input::Instance().QueuePointer(PointerPhase::Down, node.WorldRectCenter());
        App::Instance().Step(kFrame);
    }
    void PointerUp(const Node& node) {
        Input::Instance().QueuePointer(PointerPhase::Up, node.WorldRectCenter());
        App::Instance().Step(kFrame);
    }
    size_t Clicks() const {
        size_t n = 0;
        for (const auto& clip : audio.played)
            n += clip == "btn_click3";
        return n;
    }

    RecordingAudio audio;
    std::shared_ptr<FakeRewardedVideos::State> ads;
};

}  // namespace flasko::test
