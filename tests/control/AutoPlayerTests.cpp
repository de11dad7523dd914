// The bot inside the whole game: it wins by taps, passes the complete screen and declines the
// daily gift and the rate dialog when they are offered, so a run does not stall on them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "control/AutoPlayer.h"
#include "engine/WallClock.h"
#include "profile/PanelPopRewardCommon.h"
#include "support/GameBootFixture.h"
#include "view/PanelPopFeedback.h"
#include "view/PanelPopRate.h"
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

    // Plays until the bot reports; counts the gift and rate dialogs it met on the way.
    void Run(int levels, float seconds) {
        bot = std::make_unique<AutoPlayer>(levels);
        bot->SetOnFinished([this](bool ok) { result = ok; });
        bot->Attach(App::Instance());
        bool giftShowing = false, rateShowing = false;
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && !result; ++i) {
            Step();
            const bool showing = PanelManager::Instance().Find<PanelPopRewardCommon>() != nullptr;
            if (showing && !giftShowing) ++gifts;
            giftShowing = showing;
            const bool rating = PanelManager::Instance().Find<PanelPopRate>() != nullptr;
            if (rating && !rateShowing) ++rates;
            rateShowing = rating;
        }
    }

    std::unique_ptr<AutoPlayer> bot;
    std::optional<bool> result;
    int gifts = 0, rates = 0;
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

TEST_F(AutoPlayerInGame, ClosesTheRateDialogAndGoesOn) {
    StatusManager::SetFirstLaunchTime(WallClock::UnixSeconds() - 2 * 86400);
    PlayLevel(40);

    Run(2, 120);
    ASSERT_TRUE(result.has_value()) << "the bot never finished";
    EXPECT_TRUE(*result) << bot->Error();
    EXPECT_EQ(rates, 1);  // once in the app's life
    EXPECT_TRUE(StatusManager::PopRateUs());
    EXPECT_FALSE(PanelManager::Instance().IsOpen<PanelPopFeedback>());
    EXPECT_EQ(StatusManager::NowLevelIndex(), 42);
}

}  // namespace
}  // namespace flasko::test
