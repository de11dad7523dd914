#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "core/AutoSolveAI.h"
#include "engine/AppShell.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/HorizontalLayout.h"
#include "engine/Text.h"
#include "profile/CoinManager.h"
#include "profile/ItemManager.h"
#include "profile/LanguageManager.h"
#include "support/CompleteScreen.h"
#include "support/GameBootFixture.h"
#include "view/BtnCommon.h"
#include "view/ImgTubeHolder.h"
#include "view/PanelPopHowToPlay.h"
#include "view/TubeObj.h"
#include "view/TubeRowLayout.h"
#include "view/TutorialObj.h"

using namespace flasko;

namespace {

class PanelGameTest : public test::GameBootFixture {
protected:
    HorizontalLayout& Row(bool top) {
        return *(top ? Screen()->TubeLayoutTop : Screen()->TubeLayoutBottom)
                    ->GetComponent<HorizontalLayout>();
    }
    float TubeX(int index) {
        return Canvas::Instance().Root().FindDeep("Tube" + std::to_string(index))->WorldPosition().x;
    }
    // A legal first move of the level in play.
    std::pair<int, int> FirstMove() {
        const auto moves = AutoSolveAI::SolveList(Game().GetNowLevelList(), 0, 500);
        EXPECT_TRUE(moves && !moves->empty());
        return {(*moves)[0][0], (*moves)[0][1]};
    }
    void Pour() {
        const auto [from, to] = FirstMove();
        TapTube(from);
        TapTube(to);
    }
};

// Level files of the packaged set by tube count: 2, 3, 5, 7, 8 and 9 tubes.
TEST_F(PanelGameTest, TheRowsOfEachBoardSize) {
    struct Case {
        int level, top, bottom;
        float topSpacing;
    };
    const Case cases[] = {{0, 2, 0, -400}, {1, 3, 0, -200}, {2, 5, 0, 0},
                          {32, 4, 3, 0},   {100, 4, 4, 0},  {150, 5, 4, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        PlayLevel(c.level);
        PanelGame& screen = *Screen();
        EXPECT_EQ(static_cast<int>(screen.TubeLayoutTop->ChildCount()), c.top);
        EXPECT_EQ(screen.TubeLayoutBottom->ActiveSelf(), c.bottom > 0);
        EXPECT_FLOAT_EQ(Row(true).Spacing(), c.topSpacing);
        EXPECT_EQ(screen.SingleImageSize(), TubeRowLayout::NormalCell);
        EXPECT_FLOAT_EQ(screen.CGMainGameLayout->Alpha(), 1);
        if (c.bottom == 0) continue;
        EXPECT_EQ(static_cast<int>(screen.TubeLayoutBottom->ChildCount()), c.bottom);
        // The bottom row is pulled by one top-row pitch per missing tube, so its tubes sit
        // between the top row's. The spacing is in the rows' units, before the fit scale.
        const float pitch = TubeX(1) - TubeX(0);
        const float rowPitch = pitch / screen.ImgTotalTubeLayout->LocalScale().x;
        EXPECT_NEAR(Row(false).Spacing(), -rowPitch * static_cast<float>(c.top - c.bottom),
                    1e-2 * std::max(1.0f, rowPitch));
        if (c.top > c.bottom) {
            EXPECT_NEAR(TubeX(c.top) - TubeX(0), pitch / 2, 1);
        }
        // Both rows fit the board area.
        const Rect area = screen.ImgMainGameLayout->WorldBounds();
        for (int i = 0; i < c.top + c.bottom; ++i) {
            const Rect tube = Canvas::Instance().Root().FindDeep("Tube" + std::to_string(i))->WorldBounds();
            EXPECT_GE(tube.x, area.x - 1);
            EXPECT_LE(tube.x + tube.w, area.x + area.w + 1);
        }
    }
}

// On two rows the bottom row's plugs, icons and the point a pouring tube's lip goes to stay below
// the top row's glass, and the whole board, lifted tubes and plugs too, stays in the board area.
TEST_F(PanelGameTest, TwoRowsLeaveAClearBandAndTheBoardStaysInItsArea) {
    for (const int level : {32, 100, 150, 602}) {  // 4 over 3, 4 over 4, 5 over 4, 7 over 7
        SCOPED_TRACE(level);
        PlayLevel(level);
        PanelGame& screen = *Screen();
        const float scale = screen.ImgTotalTubeLayout->LocalScale().y;
        float upperGlassBottom = 1e9f, lowerTop = -1e9f, highest = -1e9f, lowest = 1e9f;
        for (TubeObj* tube : Game().GetTubeList()) {
            const Rect glass = tube->TubeHolder()->GetNode()->WorldBounds();
            const Rect plug = tube->ImgCover()->GetNode()->WorldBounds();
            const Rect icons = tube->RTTopHolder()->WorldBounds();
            const float liftedTop = glass.y + glass.h + TubeObj::kSelectLift * scale;
            highest = std::max({highest, liftedTop, plug.y + plug.h});
            lowest = std::min(lowest, glass.y);
            if (tube->GetNode()->Parent() == screen.TubeLayoutTop) {
                upperGlassBottom = std::min(upperGlassBottom, glass.y);
            } else {
                lowerTop = std::max({lowerTop, plug.y + plug.h, icons.y + icons.h / 2 + 48 * scale,
                                     tube->ImgPullTubePos()->WorldPosition().y});
            }
        }
        EXPECT_GT(upperGlassBottom - lowerTop, 30 * scale);
        const Rect area = screen.ImgMainGameLayout->WorldBounds();
        EXPECT_LE(highest, area.y + area.h + 0.5f);
        EXPECT_GE(lowest, area.y - 0.5f);
    }
}

TEST_F(PanelGameTest, OneFiveHighTubeWidensTheCellsOfTheWholeLevel) {
    StatusManager::SetLaunchTime(4);
    StatusManager::SetHighestLevelIndex(2);
    StatusManager::SetNowLevelIndex(2);
    // The controller's records are ready when it announces the start; the board follows a frame later.
    EventBus::Register<GEvent_Start_Game>(this, 2, [](const GEvent_Start_Game&) {
        GameManager::Instance()->GetGameLevelData()->LevelContainTop.back()->Length = 5;
    });
    Launch();
    ASSERT_TRUE(StepUntilBoard());
    EventBus::UnRegister<GEvent_Start_Game>(this, 2);
    EXPECT_EQ(Screen()->SingleImageSize(), TubeRowLayout::LongCell);
    EXPECT_FLOAT_EQ(Screen()->TubeLayoutTop->SizeDelta().y, 850);
    // 5 x 250 with the air beside the outer cells is wider than the board.
    EXPECT_FLOAT_EQ(Screen()->TubeLayoutTop->SizeDelta().x, 5 * 250 + 2 * TubeRowLayout::EdgeAir);
    EXPECT_LT(Screen()->ImgTotalTubeLayout->LocalScale().x, 1);
}

TEST_F(PanelGameTest, TheTitleNamesTheLevelCountingFromOne) {
    PlayLevel(6);
    EXPECT_EQ(Screen()->TextLevelTitle->GetText(),
              LanguageManager::Instance().FormatText("common_level_number", 7));
}

TEST_F(PanelGameTest, UndoCoolsDownForHalfASecond) {
    PlayLevel(5);
    Pour();
    StepSeconds(2);
    Pour();
    StepSeconds(2);
    ASSERT_EQ(Game().Undolist().size(), 2u);
    Screen()->OnBtnUndoClick();
    Screen()->OnBtnUndoClick();  // within the cool-down: ignored
    EXPECT_EQ(Game().Undolist().size(), 1u);
    EXPECT_EQ(StatusManager::UndoCount(), 4);
    EXPECT_EQ(StatusManager::UndoUsedCount(), 1);
    EXPECT_EQ(Screen()->BtnUndo->Count(), 4);
    StepSeconds(0.55f);
    Screen()->OnBtnUndoClick();
    EXPECT_EQ(Game().Undolist().size(), 0u);
    EXPECT_EQ(StatusManager::UndoCount(), 3);
}

TEST_F(PanelGameTest, UndoWithoutAMoveShowsTheToastAndSpendsNothing) {
    PlayLevel(5);
    Node& toasts = PanelManager::Instance().LayerRoot(PanelLayer::Toast);
    const size_t before = toasts.ChildCount();
    Screen()->OnBtnUndoClick();
    EXPECT_EQ(StatusManager::UndoCount(), 5);
    EXPECT_GT(toasts.ChildCount(), before);
    Text* toast = toasts.Child(toasts.ChildCount() - 1)->GetComponentInChildren<Text>();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->GetText(), LanguageManager::Instance().GetText("toast_no_undo_step"));
}

TEST_F(PanelGameTest, WithNoUndoLeftTheRewardedButtonTakesItsPlace) {
    PlayLevel(5);
    ItemManager::Instance().ResetItemCount(ItemType::Undo, 1);
    Pour();
    StepSeconds(2);
    Pour();
    StepSeconds(2);
    Screen()->OnBtnUndoClick();
    EXPECT_EQ(StatusManager::UndoCount(), 0);
    EXPECT_FALSE(Screen()->BtnUndo->GetNode()->ActiveSelf());
    EXPECT_TRUE(Screen()->BtnUndoRV->GetNode()->ActiveSelf());
    EXPECT_TRUE(Screen()->BtnUndoRV->HasRewardedVideoBinding());
    EXPECT_FALSE(Screen()->BtnUndoRV->IsInteractable());  // no video is loaded
    StepSeconds(0.6f);
    Screen()->OnBtnUndoClick();  // nothing left: nothing happens
    EXPECT_EQ(Game().Undolist().size(), 1u);
    Screen()->OnBtnUndoRVClick(true);  // the video was watched
    EXPECT_EQ(StatusManager::UndoCount(), 5);
    EXPECT_TRUE(Screen()->BtnUndo->GetNode()->ActiveSelf());
    EXPECT_FALSE(Screen()->BtnUndoRV->GetNode()->ActiveSelf());
}

// Counts near the int limit (a profile edited by hand) stop there instead of wrapping negative.
TEST_F(PanelGameTest, UndoCountsNearTheLimitDoNotWrap) {
    PlayLevel(5);
    StatusManager::SetUndoCount(INT_MAX - 1);
    Screen()->OnBtnUndoRVClick(true);
    EXPECT_EQ(StatusManager::UndoCount(), INT_MAX);
    StatusManager::SetUndoUsedCount(INT_MAX);
    Pour();
    StepSeconds(2);
    Screen()->OnBtnUndoClick();
    EXPECT_EQ(StatusManager::UndoUsedCount(), INT_MAX);
    EXPECT_EQ(StatusManager::UndoCount(), INT_MAX - 1);
}

TEST_F(PanelGameTest, TheTitleAndThemeButtonStepBackWhileTheCoinCounterShows) {
    PlayLevel(5);
    Step();
    Node* counter = CoinManager::Instance().CounterNode();
    ASSERT_TRUE(counter);
    auto* theme = Screen()->BtnTheme->GetComponent<CanvasGroup>();
    ASSERT_TRUE(theme);
    // Each time the counter comes or goes, however often, the next frame follows it.
    for (const bool shown : {false, true, true, false, true, false}) {
        SCOPED_TRACE(shown);
        counter->SetActive(shown);
        Step();
        EXPECT_FLOAT_EQ(Screen()->TextLevelTitle->Alpha(), shown ? 0 : 1);
        EXPECT_FLOAT_EQ(theme->Alpha(), shown ? 0 : 1);
        EXPECT_EQ(theme->Interactable(), !shown);
    }
}

TEST_F(PanelGameTest, ReplayRestartsTheLevelAndFadesTheBoardBackIn) {
    PlayLevel(5);
    const Board start = Game().GetNowLevelList();
    // Without a move: no interstitial, and the restart comes at once (none is loaded).
    Screen()->OnBtnReplayClick();
    EXPECT_FLOAT_EQ(Screen()->CGMainGameLayout->Alpha(), 0);
    Step();
    EXPECT_EQ(StatusManager::RestartCount(), 1);
    StepSeconds(0.8f);
    EXPECT_FLOAT_EQ(Screen()->CGMainGameLayout->Alpha(), 1);
    EXPECT_TRUE(Input::Instance().PointerInputEnabled());

    Pour();
    StepSeconds(2);
    ASSERT_NE(Game().GetNowLevelList(), start);
    ItemManager::Instance().ResetItemCount(ItemType::Undo, 2);
    Screen()->OnBtnReplayClick();
    StepSeconds(1);
    EXPECT_EQ(Game().GetNowLevelList(), start);
    EXPECT_TRUE(Game().Undolist().empty());
    EXPECT_EQ(StatusManager::UndoCount(), 5);
    EXPECT_EQ(StatusManager::RestartCount(), 2);
}

TEST_F(PanelGameTest, TheExtraTubeJoinsTheShorterRowOnceALevel) {
    struct Case {
        int level;
        bool joinsBottom;
    };
    for (const Case c : {Case{2, false}, Case{32, true}, Case{100, false}}) {  // 5; 4 over 3; 4 over 4
        SCOPED_TRACE(c.level);
        PlayLevel(c.level);
        const auto level = Game().GetGameLevelData();
        const size_t top = level->LevelContainTop.size(), bottom = level->LevelContainBottom.size();
        const size_t tubes = Game().GetTubeList().size();
        EventBus::Send(GEvent_Game_Extra_Tube{});
        EXPECT_EQ(Game().GetTubeList().size(), tubes + 1);
        EXPECT_EQ(level->LevelContainTop.size(), top + (c.joinsBottom ? 0 : 1));
        EXPECT_EQ(level->LevelContainBottom.size(), bottom + (c.joinsBottom ? 1 : 0));
        EXPECT_EQ(StatusManager::AddTubeCount(), 1);
        EXPECT_FALSE(Screen()->BtnAddTube->IsInteractable());
        Node* extra = Canvas::Instance().Root().FindDeep("Tube" + std::to_string(tubes));
        ASSERT_NE(extra, nullptr);
        EXPECT_EQ(extra->Parent(), c.joinsBottom ? Screen()->TubeLayoutBottom : Screen()->TubeLayoutTop);
        EventBus::Send(GEvent_Game_Extra_Tube{});  // a second one in the same play: refused
        EXPECT_EQ(Game().GetTubeList().size(), tubes + 1);
    }
}

TEST_F(PanelGameTest, TheFirstLevelTutorialLeadsFromTheSecondTubeToTheFirst) {
    PlayLevel(0);
    TutorialObj* tutorial = Screen()->Tutorial();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->State(), 0);
    EXPECT_FALSE(Screen()->BottomBtnGroup->ActiveSelf());  // the bar waits for the tutorial
    TapTube(1);
    EXPECT_EQ(tutorial->State(), 1);
    TapTube(0);
    // The pour wins the level; past the complete screen, the next level shows only the hint.
    ASSERT_TRUE(test::WaitForNextButton([this] { Step(); }));
    test::TapNext([this] { Step(); });
    StepSeconds(PanelPopBase::PopOutTime + 0.1f);
    ASSERT_TRUE(StepUntilBoard());
    ASSERT_NE(Screen()->Tutorial(), nullptr);
    EXPECT_EQ(Screen()->Tutorial()->State(), 2);
    EXPECT_EQ(StatusManager::NowLevelIndex(), 1);
}

// Where a text node's lines are drawn, in canvas space (the node is upright).
static Rect LinesInWorld(const Node& node) {
    const Rect lines = node.GetComponent<Text>()->MeasuredRect();
    const Vec2 low = node.LocalToWorld({lines.x, lines.y});
    const Vec2 high = node.LocalToWorld({lines.x + lines.w, lines.y + lines.h});
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// In every tutorial state the caption stands above the row, clear of a lifted tube and of the
// plugs, across the board area under the title, and the hand points up at the tube it asks for from below.
TEST_F(PanelGameTest, TheTutorialCaptionNeverCoversTheTubes) {
    auto check = [](int target) {
        TutorialObj* tutorial = Screen()->Tutorial();
        ASSERT_NE(tutorial, nullptr);
        const Rect caption = tutorial->TextTutorialObj->WorldBounds();
        const Rect area = Screen()->ImgMainGameLayout->WorldBounds();
        EXPECT_GE(caption.x, area.x);
        EXPECT_LE(caption.x + caption.w, area.x + area.w);
        // Its lines under the title's, which may leave them a little of the board area's top.
        const Rect lines = LinesInWorld(*tutorial->TextTutorialObj);
        EXPECT_LE(lines.y + lines.h, LinesInWorld(*Screen()->TextLevelTitle->GetNode()).y);
        for (TubeObj* tube : Game().GetTubeList()) {
            const Rect glass = tube->TubeHolder()->GetNode()->WorldBounds();
            const Rect plug = tube->ImgCover()->GetNode()->WorldBounds();
            EXPECT_GT(caption.y, glass.y + glass.h + TubeObj::kSelectLift) << "tube " << tube->PosIndex();
            EXPECT_GT(caption.y, plug.y + plug.h) << "tube " << tube->PosIndex();
        }
        if (target < 0) return;
        const Rect hand = tutorial->ImgHand->WorldBounds();
        const Rect glass =
            Game().GetTubeList()[static_cast<size_t>(target)]->TubeHolder()->GetNode()->WorldBounds();
        const float finger = hand.x + hand.w / 2;
        EXPECT_GT(finger, glass.x + glass.w * 0.25f);
        EXPECT_LT(finger, glass.x + glass.w * 0.75f);
        EXPECT_LT(hand.y + hand.h, glass.y);
    };
    PlayLevel(0);
    {
        SCOPED_TRACE("state 0: the second tube");
        check(1);
    }
    TapTube(1);
    StepSeconds(0.2f);
    {
        SCOPED_TRACE("state 1: the first tube");
        check(0);
    }
    StatusManager::SetTutorialTotalState(1);
    PlayLevel(1);
    SCOPED_TRACE("state 2: the caption alone");
    ASSERT_EQ(Screen()->Tutorial()->State(), 2);
    check(-1);
}

TEST_F(PanelGameTest, TheSecondLevelShowsOnlyTheHint) {
    StatusManager::SetTutorialTotalState(1);
    PlayLevel(1);
    ASSERT_NE(Screen()->Tutorial(), nullptr);
    EXPECT_EQ(Screen()->Tutorial()->State(), 2);
}

TEST_F(PanelGameTest, LaterLevelsHaveNoTutorial) {
    StatusManager::SetTutorialTotalState(2);
    PlayLevel(2);
    EXPECT_EQ(Screen()->Tutorial(), nullptr);
    EXPECT_TRUE(Screen()->BottomBtnGroup->ActiveSelf());
}

TEST_F(PanelGameTest, FirstTimeDialogsComeOneAfterAnother) {
    PlayLevel(5);
    Screen()->RunFirstTimeDialogs(false, true, true);
    auto top = [] { return dynamic_cast<PanelPopHowToPlay*>(PanelManager::Instance().TopPanel()); };
    auto* first = top();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Data().tutorialType, HowToPlayType::KeyLock);
    EXPECT_TRUE(StatusManager::IsTutorialFinishedKeyLock());
    EXPECT_FALSE(StatusManager::IsTutorialFinishedReversalTurn());  // not before the first closes
    first->Close(true);
    Step();
    auto* second = top();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Data().tutorialType, HowToPlayType::ReversalTurn);
    second->Close(true);
    Step();
    Screen()->RunFirstTimeDialogs(true, true, true);  // only what was never shown
    auto* third = top();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->Data().tutorialType, HowToPlayType::Restricted);
    third->Close(true);
    Step();
    EXPECT_EQ(top(), nullptr);
}

TEST_F(PanelGameTest, TheBackKeySendsTheGameToTheBackground) {
    PlayLevel(5);
    auto cls = std::make_shared<test::FakeNativePluginClass>();
    auto plugin = std::make_shared<test::FakeNativePlugin>();
    cls->fields[std::string(AndroidNativeInterface::InstanceField)] = plugin;
    NativePluginClasses::Register(std::string(AndroidNativeInterface::PluginClassName), cls);
    AndroidNativeInterface::DestroyInstance();  // looks the plugin up again
    Input::Instance().QueueBack();
    Step();
    const auto methods = plugin->Methods();
    EXPECT_EQ(std::count(methods.begin(), methods.end(), "Home"), 1);  // delivered once
}

}  // namespace
