// Renders the hint and help dialogs and a solution replay in the running game offscreen into
// "hint_pictures/" in the working folder, for a person to look at; and checks what a picture
// makes checkable: every sprite of the dialogs draws, and the replay's pouring tube is tilted.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/RenderDevice.h"
#include "profile/ExtraTubeManager.h"
#include "support/GameBootFixture.h"
#include "support/HeadlessDevice.h"
#include "view/BtnCommon.h"
#include "view/ImgTubeHolder.h"
#include "view/PanelPopFirstSpecialTips.h"
#include "view/PanelPopHowToPlay.h"
#include "view/PanelPopViewStep.h"
#include "view/RewardedVideoAds.h"
#include "view/SpriteNames.h"
#include "view/TubeObj.h"

using namespace flasko;

namespace {

// A rewarded video is ready, so the offers show their free buttons awake.
class ReadyVideo : public RewardedVideoSource {
public:
    bool RewardedVideoLoaded() override { return true; }
    // The reward callback runs with true before this call returns, whatever the video type, so
    // code that asks for a video gets its reward in the same frame and no step has to wait for
    // one.
    void ShowRewardVideo(RewardedVideoType, std::function<void(bool)> onReward) override { onReward(true); }
};

class HintPictures : public test::GameBootFixture {
protected:
    HintPictures() { drawOnlyForScreenshots = true; }
    void SetUp() override {
        GameBootFixture::SetUp();
        RewardedVideoAds::Instance().SetSource(std::make_unique<ReadyVideo>());
    }
    // The source is cleared before the base teardown because RewardedVideoAds is reached through a
    // shared instance: left in place, the fake video would still be ready for tests that run later
    // in the same process.
    void TearDown() override {
        RewardedVideoAds::Instance().SetSource(nullptr);
        GameBootFixture::TearDown();
    }
    // Hides the base method of the same name, so each test makes the output folder before its
    // first Shot; a folder that already exists is left as it is.
    void PlayLevel(int levelIndex) {
        std::filesystem::create_directories("hint_pictures");
        GameBootFixture::PlayLevel(levelIndex, true);
    }
    bool Shot(const std::string& name) { return test::Screenshot("hint_pictures/" + name + ".png", kFrame); }
};

TEST_F(HintPictures, TheDialogsOverTheGame) {
    PlayLevel(20);
    ASSERT_NE(App::Instance().Device(), nullptr) << "no offscreen renderer";
    // The device was asserted above because it is dereferenced here. EXPECT rather than ASSERT
    // lets the loop go on, so one run names every sprite that is absent.
    for (std::string_view name : SpriteNames::HintArt)
        EXPECT_TRUE(App::Instance().Device()->SpriteSize(std::string(name))) << name << " is not packaged";

    StatusManager::SetCoin(1250);
    Screen()->BtnAddTube->Click();
    StepSeconds(0.5f);
    Shot("extra_tube_dialog");
    PanelManager::Instance().TopPanel()->Close(true);
    Step();

    PanelPopViewStepData viewed;
    viewed.tenViewd = true;
    PanelManager::Instance().Open<PanelPopViewStep>(PanelLayer::PopUp, viewed);
    StepSeconds(0.5f);
    Shot("view_step_dialog");
    PanelManager::Instance().TopPanel()->Close(true);
    Step();

    for (const auto& [type, name] : {std::pair{HowToPlayType::Restricted, "how_to_play_restricted"},
                                     std::pair{HowToPlayType::KeyLock, "how_to_play_key_lock"},
                                     std::pair{HowToPlayType::ReversalTurn, "how_to_play_reversal"}}) {
        PanelPopHowToPlayData data;
        data.tutorialType = type;
        PanelManager::Instance().Open<PanelPopHowToPlay>(PanelLayer::PopUp, data);
        StepSeconds(0.5f);
        Shot(name);
        PanelManager::Instance().TopPanel()->Close(true);
        Step();
    }

    PanelManager::Instance().Open<PanelPopFirstSpecialTips>(PanelLayer::PopUp);
    StepSeconds(0.5f);
    Shot("special_levels_notice");
}

TEST_F(HintPictures, ASolutionReplayInProgress) {
    PlayLevel(32);
    ASSERT_NE(App::Instance().Device(), nullptr) << "no offscreen renderer";
    GEvent_Game_View_Step view;
    view.viewAll = true;
    EventBus::Send(view);
    // The third move, halfway through its pour.
    while (Game().BallMoveCount() < 3)
        Step();
    // The wait is the tube's travel plus half the pour, and the pour time depends on how much the
    // last move pulled: for a pull of 2 it is StartMoveTubeTime() + PourTime(2) / 2.
    StepSeconds(Game().StartMoveTubeTime() + Game().PourTime(static_cast<int>(Game().LastPullCount())) / 2);
    bool tilted = false;
    // One tube turned by more than 20 is enough, and std::abs accepts a tilt to either side: -35
    // counts, exactly 20 does not.
    for (TubeObj* tube : Game().GetTubeList())
        tilted |= std::abs(tube->TubeHolder()->GetNode()->LocalRotation()) > 20;
    EXPECT_TRUE(tilted);
    Shot("solution_replay");
}

}  // namespace
