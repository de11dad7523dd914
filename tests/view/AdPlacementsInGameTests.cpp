// The rewarded placements and interstitials of the game with the desktop's ads on, played by taps:
// the undo video in place of the undo button when no undos are left, the extra tube's video, the
// complete screen's gift box, the daily gift, the theme screen's video coins (each pays only for a
// video watched to its end), the level select's interstitial and the developer's MREC.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ads/AdManager.h"
#include "core/AutoSolveAI.h"
#include "engine/Button.h"
#include "engine/GameClock.h"
#include "platform/zyad/HouseAdArt.h"
#include "profile/GStaticDefine.h"
#include "profile/GameConfig.h"
#include "profile/PanelPopRewardCommon.h"
#include "support/CapturedLog.h"
#include "support/CompleteScreen.h"
#include "support/GameBootFixture.h"
#include "view/BtnCommon.h"
#include "view/CellLevel.h"
#include "view/PanelPopExtraTube.h"
#include "view/PanelPopGameComplete.h"
#include "view/PanelPopLevel.h"
#include "view/PanelPopSetting.h"
#include "view/PanelPopTheme.h"
#include "view/TextBase.h"

namespace flasko::test {
namespace {

class AdPlacementsInGame : public GameBootFixture {
protected:
    void PlayWithAds(int levelIndex) {
        InstallAds();
        StatusManager::SetADSDK_DELAY_TIME(5);
        PlayLevel(levelIndex);
        StepSeconds(7.5f);  // the SDK starts after 5 s and has its video 2 s later
        ASSERT_TRUE(AdManager::Instance().RewardedVideoLoaded());
    }
    void TapNode(const Node& node) {
        Input::Instance().QueueTap(node.WorldRectCenter());
        Step(2);
    }
    // The board won by the solver's moves, tapped; then the complete screen's buttons are up.
    void WinLevel() {
        const auto moves = AutoSolveAI::SolveList(Game().GetNowLevelList(), 0, 500);
        ASSERT_TRUE(moves && !moves->empty());
        for (const auto& move : *moves) {
            TapTube(move[0]);
            TapTube(move[1]);
            StepSeconds(1.6f);
        }
        ASSERT_TRUE(WaitForNextButton([this] { Step(); }));
    }
    // Lines of the ad plugin's record that hold `text`.
    size_t Recorded(std::string_view text) const {
        std::ifstream in(folder / DesktopAdPlugin::RecordFile);
        size_t n = 0;
        for (std::string line; std::getline(in, line);)
            n += line.find(text) != std::string::npos;
        return n;
    }
    void CloseAd() {
        Node* close = PanelManager::Instance()
                          .LayerRoot(PanelLayer::Ad)
                          .FindDeep(std::string(HouseAdArt::CloseButtonName));
        ASSERT_NE(close, nullptr);
        TapNode(*close);
        Step(2);
    }
};

TEST_F(AdPlacementsInGame, TheUndoVideoRefillsTheUndosOnlyWhenWatchedToItsEnd) {
    PlayWithAds(6);
    // The level's five undos used up: a move and its undo, five times.
    const auto moves = AutoSolveAI::SolveList(Game().GetNowLevelList(), 0, 500);
    ASSERT_TRUE(moves && !moves->empty());
    for (int i = 0; i < GameConfig::GameMaxUndo; ++i) {
        TapTube((*moves)[0][0]);
        TapTube((*moves)[0][1]);
        StepSeconds(1.5f);
        TapNode(*Screen()->BtnUndo->GetNode());
        StepSeconds(1.5f);
    }
    ASSERT_EQ(StatusManager::UndoCount(), 0);
    BtnCommon* video = Screen()->BtnUndoRV;
    ASSERT_TRUE(video->GetNode()->ActiveInHierarchy()) << "the video stands in for the undo button";
    EXPECT_FALSE(Screen()->BtnUndo->GetNode()->ActiveInHierarchy());
    EXPECT_TRUE(video->IsInteractable());

    TapNode(*video->GetNode());
    StepSeconds(3);
    CloseAd();
    EXPECT_EQ(StatusManager::UndoCount(), 0) << "closed early: nothing";

    StepSeconds(1.5f);  // the next video loads
    ASSERT_TRUE(video->IsInteractable());
    TapNode(*video->GetNode());
    StepSeconds(16);
    CloseAd();
    EXPECT_EQ(StatusManager::UndoCount(), GameConfig::GameMaxUndo);
    EXPECT_TRUE(Screen()->BtnUndo->GetNode()->ActiveInHierarchy()) << "the undo button is back";
    EXPECT_FALSE(video->GetNode()->ActiveInHierarchy());
}

TEST_F(AdPlacementsInGame, TheExtraTubeComesForAVideoWatchedToItsEnd) {
    PlayWithAds(6);
    const size_t tubes = Game().GetTubeList().size();
    TapNode(*Screen()->BtnAddTube->GetNode());
    StepSeconds(0.6f);
    auto* dialog = PanelManager::Instance().Find<PanelPopExtraTube>();
    ASSERT_NE(dialog, nullptr);
    TapNode(*dialog->BtnRV->GetNode());
    EXPECT_TRUE(AdManager::Instance().AddShow());
    StepSeconds(16);
    CloseAd();
    StepSeconds(1);
    EXPECT_EQ(Game().GetTubeList().size(), tubes + 1);
    EXPECT_EQ(PanelManager::Instance().Find<PanelPopExtraTube>(), nullptr)
        << "the dialog closes with the tube";
}

TEST_F(AdPlacementsInGame, TheCompleteScreensGiftBoxPaysForAVideoAndThenNoInterstitialFollows) {
    PlayWithAds(6);
    WinLevel();
    PanelPopGameComplete* screen = CompleteScreen();
    ASSERT_TRUE(screen->BtnRv->GetNode()->ActiveInHierarchy()) << "a video is ready: the gift box is offered";
    EXPECT_TRUE(screen->BtnNextSmall->GetNode()->ActiveInHierarchy());
    EXPECT_FALSE(screen->BtnNext->GetNode()->ActiveInHierarchy());
    const int coins = StatusManager::Coin();

    TapNode(*screen->BtnRv->GetNode());
    StepSeconds(2);
    CloseAd();
    EXPECT_EQ(StatusManager::Coin(), coins) << "closed early: no gift";
    EXPECT_TRUE(screen->BtnRv->GetNode()->ActiveInHierarchy());

    StepSeconds(1.5f);
    TapNode(*screen->BtnRv->GetNode());
    StepSeconds(16);
    CloseAd();
    StepSeconds(3);
    EXPECT_EQ(StatusManager::Coin(), coins + GameConfig::GameCompleteGiftBoxRewardCoin);
    EXPECT_TRUE(screen->HasWatchVideo());
    EXPECT_FALSE(screen->BtnRv->GetNode()->ActiveInHierarchy()) << "one gift per screen";
    if (auto* dialog = PanelManager::Instance().TopPanel(PanelLayer::PopUp); dialog && dialog != screen) {
        dialog->Close(true);  // the coin dialog of the gift
        Step();
    }
    ASSERT_TRUE(WaitForNextButton([this] { Step(); }));
    const size_t shown = Recorded("\"call\":\"showInterstitial\"");
    TapNext([this] { Step(); });
    StepSeconds(1);
    EXPECT_EQ(PanelManager::Instance().TopPanel(PanelLayer::Ad), nullptr)
        << "no interstitial after the gift's video";
    EXPECT_EQ(Recorded("\"call\":\"showInterstitial\""), shown);
    EXPECT_EQ(Recorded("\"call\":\"showRv\",\"args\":[\"2fd835a0c6e1b94a\",\"GameComplete\"]"), 2u);
}

TEST_F(AdPlacementsInGame, TheDailyGiftIsOpenedByItsVideoAfterTheInterstitial) {
    StatusManager::SetLaunchDay(2);
    StatusManager::SetCompletePanelShowCount(20);
    PlayWithAds(6);
    WinLevel();
    const int coins = StatusManager::Coin();
    TapNext([this] { Step(); });
    StepSeconds(1);
    ASSERT_NE(PanelManager::Instance().TopPanel(PanelLayer::Ad), nullptr)
        << "the interstitial after the level";
    StepSeconds(5);
    CloseAd();
    StepSeconds(1);
    auto* gift = PanelManager::Instance().Find<PanelPopRewardCommon>();
    ASSERT_NE(gift, nullptr) << "a video is ready: the daily gift is offered";
    TapNode(*gift->BtnGift->GetNode());
    ASSERT_NE(PanelManager::Instance().TopPanel(PanelLayer::Ad), nullptr) << "the gift's video";
    StepSeconds(16);
    CloseAd();
    StepSeconds(6);
    EXPECT_EQ(StatusManager::Coin(), coins + 400);
}

TEST_F(AdPlacementsInGame, TheDeveloperToolsShowTheMrecAndLogTheAdUnits) {
    PlayWithAds(6);
    GStaticDefine::SetDeveloperMode(true);
    auto openMenu = [this] {
        TapNode(*Screen()->BtnOption->GetNode());
        StepSeconds(0.5f);
        return PanelManager::Instance().Find<PanelPopSetting>();
    };
    PanelPopSetting* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    Log::SetEnabled(true);
    CapturedLog lines;
    TapNode(*menu->BtnCheatAdDebugger->GetNode());
    EXPECT_EQ(lines.With("Desktop ad plugin: mediation MAX, 4 ad units").size(), 1u);
    EXPECT_EQ(lines.With("Desktop ad plugin:   mrec 4c0d9e81f27a3b65: ready").size(), 1u);
    Log::SetEnabled(false);

    TapNode(*menu->BtnCheatMrec->GetNode());
    StepSeconds(0.5f);
    EXPECT_EQ(PanelManager::Instance().Find<PanelPopSetting>(), nullptr) << "the menu makes way";
    EXPECT_TRUE(AdManager::Instance().MrecShowing());
    Node* card = PanelManager::Instance().LayerRoot(PanelLayer::Ad).FindDeep("HouseAdMrec");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->ActiveInHierarchy());

    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(AdManager::Instance().MrecShowing()) << "the menu's return takes it away";
    EXPECT_EQ(menu->TextCheatResult->GetText(), "MREC hidden");
    EXPECT_FALSE(card->ActiveInHierarchy());
    GStaticDefine::SetDeveloperMode(false);
}

// The theme screen's video coins through the desktop's ads: a video watched to its end pays them
// and starts the cool-down; one closed early pays nothing and leaves the offer.
TEST_F(AdPlacementsInGame, TheThemeScreensVideoCoinsComeForAVideoWatchedToItsEnd) {
    PlayWithAds(6);
    StatusManager::SetLastRVCoinGetTime(DateTime::MinValue());
    PanelPopTheme* theme = PanelManager::Instance().Open<PanelPopTheme>(PanelLayer::PopUp);
    StepSeconds(0.6f);
    ASSERT_NE(theme, nullptr);
    theme->OnTabClick(1);  // the backgrounds, where the video is offered
    Step(2);
    ASSERT_TRUE(theme->CanRV());
    ASSERT_TRUE(theme->BtnVideo->IsInteractable());
    const int coins = StatusManager::Coin();

    TapNode(*theme->BtnVideo->GetNode());
    StepSeconds(3);
    CloseAd();
    StepSeconds(1.5f);  // the next video loads
    EXPECT_EQ(StatusManager::Coin(), coins) << "closed early: nothing";
    EXPECT_TRUE(theme->CanRV());

    ASSERT_TRUE(theme->BtnVideo->IsInteractable());
    TapNode(*theme->BtnVideo->GetNode());
    StepSeconds(16);
    CloseAd();
    StepSeconds(3);
    EXPECT_EQ(StatusManager::Coin(), coins + GameConfig::WatchVideoCoin);
    EXPECT_FALSE(theme->CanRV()) << "the cool-down runs";
}

// A reached level's cell in the level select, past the gate, shows the interstitial through the
// desktop's ads; the screen closes under it and the level starts.
TEST_F(AdPlacementsInGame, TheLevelSelectShowsAnInterstitialForAReachedLevelPastTheGate) {
    PlayWithAds(6);
    ASSERT_TRUE(AdManager::Instance().InterstitialLoaded());
    auto* levels = PanelManager::Instance().Open<PanelPopLevel>(PanelLayer::PopUp);
    ASSERT_NE(levels, nullptr);
    StepSeconds(0.6f);
    CellLevel* cell = nullptr;
    for (CellLevel* c : levels->CellLevelList())
        if (c->LevelIndex() == 3) cell = c;
    ASSERT_NE(cell, nullptr);
    TapNode(*cell->GetNode());
    EXPECT_EQ(Recorded(R"("showInterstitial","args":[")"), 1u);
    EXPECT_NE(PanelManager::Instance().TopPanel(PanelLayer::Ad), nullptr) << "the interstitial is up";
    StepSeconds(1);
    EXPECT_EQ(PanelManager::Instance().Find<PanelPopLevel>(), nullptr) << "the level select closed";
    EXPECT_EQ(StatusManager::NowLevelIndex(), 3);
    StepSeconds(5);
    CloseAd();
    EXPECT_EQ(PanelManager::Instance().TopPanel(PanelLayer::Ad), nullptr);
}

}  // namespace
}  // namespace flasko::test
