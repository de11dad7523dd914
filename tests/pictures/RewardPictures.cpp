// Renders the reward dialog over the running game offscreen into "reward_pictures/" in the working
// folder, for a person to look at: the daily gift waiting for its video, the box opening, the coins
// revealed and flying, and a new background revealed. Checks what a picture makes checkable: every sprite of
// the dialogs is packaged and draws.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/RenderDevice.h"
#include "engine/TextFormat.h"
#include "profile/PanelPopRewardCommon.h"
#include "support/GameBootFixture.h"
#include "support/HeadlessDevice.h"
#include "view/BtnCommon.h"
#include "view/RewardedVideoAds.h"
#include "view/SpriteNames.h"

using namespace flasko;

namespace {

// A video that is ready and, when shown, watched to the end.
class WatchedVideo : public RewardedVideoSource {
public:
    bool RewardedVideoLoaded() override { return true; }
    void ShowRewardVideo(RewardedVideoType, std::function<void(bool)> onReward) override { onReward(true); }
};

class RewardPictures : public test::GameBootFixture {
protected:
    void SetUp() override {
        GameBootFixture::SetUp();
        RewardedVideoAds::Instance().SetSource(std::make_unique<WatchedVideo>());
        StatusManager::SetCoin(1250);
        std::filesystem::create_directories("reward_pictures");
        PlayLevel(14, true);
    }
    void TearDown() override {
        RewardedVideoAds::Instance().SetSource(nullptr);
        GameBootFixture::TearDown();
    }
    static PanelPopRewardCommon* Open(RewardPanelType mode, ThemeManager::Type kind, int index) {
        PanelPopRewardCommonData data;
        data.panelType = mode;
        data.rewardType = kind;
        data.rewardIndex = index;
        return PanelManager::Instance().Open<PanelPopRewardCommon>(PanelLayer::PopUp, data);
    }
    void Shot(const std::string& name) { test::Screenshot("reward_pictures/" + name + ".png", kFrame); }
};

TEST_F(RewardPictures, TheDailyGiftAndANewLook) {
    ASSERT_NE(App::Instance().Device(), nullptr) << "no offscreen renderer";
    for (std::string_view name : SpriteNames::DialogArt)
        EXPECT_TRUE(App::Instance().Device()->SpriteSize(std::string(name))) << name << " is not packaged";
    for (int bg = 0; bg <= 2; ++bg) {  // the previews a new background is shown with
        const std::string name = Format(SpriteNames::BackgroundSmall, bg);
        EXPECT_TRUE(App::Instance().Device()->SpriteSize(name)) << name << " is not packaged";
    }

    PanelPopRewardCommon* gift = Open(RewardPanelType::FirstVictory, ThemeManager::Type::Coin, 400);
    StepSeconds(0.6f);
    Shot("gift_waiting");
    gift->BtnClaim->Click();
    StepSeconds(gift->OpenDuration() * 0.45f);
    Shot("gift_opening");
    // The reward all but popped in, just before its coins are paid; then with them in the air.
    StepSeconds(gift->OpenDuration() * 0.55f + PanelPopRewardCommon::RevealFade +
                PanelPopRewardCommon::CellPopTime * 0.9f);
    Shot("gift_revealed");
    StepSeconds(0.5f);
    Shot("gift_coins");
    StepSeconds(3);
    EXPECT_EQ(PanelManager::Instance().Find<PanelPopRewardCommon>(), nullptr);  // gone with the coins

    PanelPopRewardCommon* look = Open(RewardPanelType::ThemeGet, ThemeManager::Type::Bg, 2);
    StepSeconds(PanelPopRewardCommon::FinishDelay + 0.4f);
    Shot("new_background");
    look->Close(true);
}

}  // namespace
