// The level complete screen: what it pays, when its next button appears, how "next" closes it
// with and without an interstitial, and what it leaves alone (the back key) or clears (the game
// in progress).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/PanelManager.h"
#include "engine/ParticleEmitter.h"
#include "profile/StatusManager.h"
#include "support/RewardFixture.h"
#include "view/BtnCommon.h"
#include "view/PanelPopGameComplete.h"

namespace flasko::test {
namespace {

// Opens the level complete screen through the panel manager, steps time frame by frame and
// compares coins, reported events, sounds and panel state before and after each timed moment. The
// order under test is title, then coins, then the next button, then the close, which waits if an
// interstitial was loaded. Time moves only when a test runs frames, so the checks stop a frame or
// two short of a moment and then step just past it. Panels are looked up again by type after they
// may have gone, because a kept pointer would then be stale.
class CompleteScreenTest : public RewardTest {
protected:
    PanelPopGameComplete* Open(bool useAddTube = false) {
        PanelPopGameCompleteData data;
        data.useAddTube = useAddTube;
        return PanelManager::Instance().Open<PanelPopGameComplete>(PanelLayer::PopUp, data);
    }
    static PanelPopGameComplete* Screen() { return PanelManager::Instance().Find<PanelPopGameComplete>(); }
    // From the opening until the coin dialog has gone.
    void RunUntilCoinsLanded() {
        // Frames pass both before the dialog exists and while it is still open. The limit of 600
        // frames ends the wait if the dialog never comes, so the checks that follow fail instead
        // of the test hanging.
        for (int i = 0; i < 600 && (!CoinDialog() || !CoinDialog()->IsClosing()); ++i)
            Run(kFrame);
        while (CoinDialog())
            Run(kFrame);
    }
    // Searches the whole list of played clips, so the position and number of plays do not matter.
    bool Played(const std::string& clip) const {
        return std::find(audio.played.begin(), audio.played.end(), clip) != audio.played.end();
    }
};

TEST_F(CompleteScreenTest, PaysTenCoinsWithTheExtraTubeAndFifteenWithout) {
    struct Case {
        bool useAddTube;
        const char* text;
        int coins;
    };
    for (const Case c : {Case{true, "10", 10}, Case{false, "15", 15}}) {
        SCOPED_TRACE(c.text);
        // Both passes report into the same list. Without this the second pass would find two
        // token_get events where exactly one is expected.
        sdk->firebaseEvents.clear();
        // A known balance makes the payment exact: 100 becomes 110 with the extra tube and 115
        // without it.
        StatusManager::SetCoin(100);
        PanelPopGameComplete* screen = Open(c.useAddTube);
        EXPECT_EQ(screen->RewardText()->GetText(), c.text);
        EXPECT_TRUE(CounterShown());
        // The title pops in first; the coins come after it.
        Run(PanelPopGameComplete::TitlePopTime - kFrame);
        // One frame short of the title's end nothing may have been paid; the two frames that
        // follow go one frame past it.
        EXPECT_EQ(CoinDialog(), nullptr);
        EXPECT_EQ(StatusManager::Coin(), 100);
        Run(2 * kFrame);
        ASSERT_NE(CoinDialog(), nullptr);
        EXPECT_FALSE(CoinDialog()->ImgBg->GetNode()->ActiveSelf());  // the screen's own backdrop stays
        EXPECT_EQ(StatusManager::Coin(), 100 + c.coins);
        const auto gains = Events("token_get");
        ASSERT_EQ(gains.size(), 1u);
        EXPECT_EQ(TextParam(gains[0], "way"), "free");
        EXPECT_EQ(IntParam(gains[0], "amount"), c.coins);
        EXPECT_TRUE(Events("get_coins").empty());
        // The screen and its coin dialog must both go before the next pass, or the lookups by type
        // could find the old ones.
        screen->Close(true);
        PanelManager::Instance().Close<PanelPopGetCoin>(true);
    }
}

TEST_F(CompleteScreenTest, OpeningCelebratesCountsAndClearsTheGameInProgress) {
    GameProcData saved;
    saved.LevelIndex = 4;
    StatusManager::SaveGameProcData(saved);
    // Starting from 6 rather than zero shows that opening adds one to the stored count instead of
    // setting it.
    StatusManager::SetCompletePanelShowCount(6);
    PanelPopGameComplete* screen = Open();
    EXPECT_TRUE(Played("win"));
    EXPECT_EQ(StatusManager::CompletePanelShowCount(), 7);
    EXPECT_FALSE(StatusManager::GetGameProcData());
    EXPECT_EQ(screen->TextTitle->GetText(), "Well Done!");
    EXPECT_FALSE(screen->BtnRv->GetNode()->ActiveSelf());
    for (Node* fireworks : {screen->efx_starfirework, screen->efx_starfirework_loop}) {
        for (const auto* emitter : fireworks->GetComponentsInChildren<ParticleEmitter>(true))
            EXPECT_EQ(emitter->SortingOrder(), PanelPopGameComplete::FireworksSortingOrder);
    }
}

TEST_F(CompleteScreenTest, TheNextButtonComesOnlyWhenTheCoinsHaveLandedAndAMomentMore) {
    PanelPopGameComplete* screen = Open();
    // Taken while the button is still hidden, so that the early tap can be aimed at the exact
    // place where it will appear.
    const Vec2 nextAt = screen->BtnNext->GetNode()->WorldRectCenter();
    EXPECT_FALSE(screen->BtnHolder->ActiveSelf());
    RunUntilCoinsLanded();
    EXPECT_FALSE(screen->BtnHolder->ActiveSelf());
    Input::Instance().QueueTap(nextAt);  // where the button will be: nothing there yet
    // Stops two frames before the delay ends. The four frames run afterwards end two frames past
    // it, so the delay is held to within two frames on either side.
    Run(PanelPopGameComplete::ButtonsAfterCoins - 2 * kFrame);
    EXPECT_FALSE(screen->BtnHolder->ActiveSelf());
    EXPECT_TRUE(Events("endpage_next_click").empty());
    Run(4 * kFrame);
    EXPECT_TRUE(screen->BtnHolder->ActiveSelf());
    EXPECT_TRUE(screen->BtnNext->GetNode()->ActiveInHierarchy());
    EXPECT_FALSE(screen->BtnNextSmall->GetNode()->ActiveSelf());
    EXPECT_EQ(screen->BtnNext->TextTitle()->GetText(), "Next");
    Run(0.3f);
    Tap(*screen->BtnNext->GetNode());
    EXPECT_EQ(Events("endpage_next_click").size(), 1u);
    EXPECT_TRUE(screen->IsClosing());
}

TEST_F(CompleteScreenTest, NextClosesAtOnceOrHalfASecondAfterALoadedInterstitial) {
    for (const bool loaded : {false, true}) {
        SCOPED_TRACE(loaded);
        sdk->firebaseEvents.clear();
        interstitials->loaded = loaded;
        interstitials->shown.clear();
        PanelPopGameComplete* screen = Open();
        // The callback holds a reference to this local, so the screen must have closed before the
        // pass ends. The check below that no screen is found confirms it.
        int closes = 0;
        screen->AddCloseCallback([&] { ++closes; });
        RunUntilCoinsLanded();
        Run(0.5f);
        screen->BtnNext->Click();
        screen->BtnNext->Click();  // a second tap before it has gone does nothing more
        EXPECT_EQ(Events("endpage_next_click").size(), 1u);
        // The request is recorded in both passes, loaded or not. What differs is the close: at
        // once when nothing was loaded, later when something was.
        EXPECT_EQ(interstitials->shown, std::vector<InterstitialType>{InterstitialType::GameComplete});
        EXPECT_EQ(screen->IsClosing(), !loaded);
        if (loaded) {
            // Two frames short of the wait the screen must still be open; three more frames put it
            // one frame past.
            Run(PanelPopGameComplete::CloseAfterInterstitial - 2 * kFrame);
            EXPECT_FALSE(screen->IsClosing());
            Run(3 * kFrame);
            EXPECT_TRUE(screen->IsClosing());
        }
        Run(PanelPopBase::PopOutTime + 2 * kFrame);
        EXPECT_EQ(Screen(), nullptr);
        EXPECT_EQ(closes, 1);
        EXPECT_FALSE(CounterShown());  // the game screen is on top again
    }
}

TEST_F(CompleteScreenTest, TheBackKeyDoesNotCloseIt) {
    Open();
    // The times add up, since the same screen stays open: the key is pressed at about 0.1, 1.1 and
    // 5.1 seconds.
    for (const float at : {0.1f, 1.0f, 4.0f}) {  // before, during and after the coins
        Run(at);
        Input::Instance().QueueBack();
        Run(kFrame);
        ASSERT_NE(Screen(), nullptr);
        EXPECT_FALSE(Screen()->IsClosing());
    }
}

}  // namespace
}  // namespace flasko::test
