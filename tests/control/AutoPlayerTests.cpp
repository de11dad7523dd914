// The bot inside the whole game: it wins by taps, passes the complete screen and declines the
// daily gift when one is offered, so a run does not stall on it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "control/AutoPlayer.h"
#include "engine/WallClock.h"
#include "profile/PanelPopRewardCommon.h"
#include "support/GameBootFixture.h"
#include "view/RewardedVideoAds.h"
#include "view/WidgetFixture.h"

namespace flasko::test {
namespace {

class AutoPlayerInGame : public GameBootFixture {
protected:
    void TearDown() override {
        bot.reset();
        RewardedVideoAds::DestroyInstance();
        WallClock::ClearOverride();
        GameBootFixture::TearDown();
    }

    // Plays until the bot reports; counts the gift dialogs it met on the way.
    void Run(int levels, float seconds) {
        bot = std::make_unique<AutoPlayer>(levels);
        bot->SetOnFinished([this](bool ok) { result = ok; });
        bot->Attach(App::Instance());
        bool giftShowing = false;
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && !result; ++i) {
            Step();
            const bool showing = PanelManager::Instance().Find<PanelPopRewardCommon>() != nullptr;
            if (showing && !giftShowing) ++gifts;
            giftShowing = showing;
        }
    }

    std::unique_ptr<AutoPlayer> bot;
    std::optional<bool> result;
    int gifts = 0;
};

TEST_F(AutoPlayerInGame, DeclinesTheDailyGiftAndGoesOn) {
    WallClock::SetOverrideLocal({2026, 5, 20, 18, 0, 0, 0});
    StatusManager::SetLaunchDay(2);
    StatusManager::SetLaunchDate(WallClock::Now());
    StatusManager::SetCompletePanelShowCount(20);
    auto videos = std::make_shared<FakeRewardedVideos::State>();
    videos->loaded = true;
    RewardedVideoAds::Instance().SetSource(std::make_unique<FakeRewardedVideos>(videos));
    PlayLevel(5);

    Run(2, 120);
    ASSERT_TRUE(result.has_value()) << "the bot never finished";
    EXPECT_TRUE(*result) << bot->Error();
    EXPECT_EQ(gifts, 1);  // once per calendar day
    EXPECT_TRUE(videos->shown.empty());
    EXPECT_EQ(StatusManager::NowLevelIndex(), 7);
}

}  // namespace
}  // namespace flasko::test
