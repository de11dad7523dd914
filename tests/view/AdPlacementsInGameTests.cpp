// The rewarded placements of the game screen with the desktop's ads on, played by taps: the undo
// video in place of the undo button when no undos are left, and the extra tube's video; each
// pays only for a video watched to its end.
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "core/AutoSolveAI.h"
#include "engine/GameClock.h"
#include "platform/zyad/HouseAdArt.h"
#include "profile/GameConfig.h"
#include "support/GameBootFixture.h"
#include "view/BtnCommon.h"
#include "view/PanelPopExtraTube.h"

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

}  // namespace
}  // namespace flasko::test
