// Selection and pours through taps: timing, busy tubes, overlapping pours, the forced end of a
// pour, refused pours and the first-tap event.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Tweens.h"
#include "support/BoardHarness.h"

namespace flasko::test {
namespace {

class Pours : public BoardFixture {
protected:
    bool Locked(int i) const { return Has(GameManager::Instance()->OperationLockList(), i); }
    bool Filling(int i) const { return Has(GameManager::Instance()->PullingInTubeList(), i); }
    static bool Has(const std::vector<int>& list, int v) {
        return std::find(list.begin(), list.end(), v) != list.end();
    }
    float Lift(int i) { return T(i).TubeHolder()->RTTube()->AnchoredPosition().y; }
    bool AtRest(int i) {
        Node* holder = T(i).TubeHolder()->GetNode();
        return holder->Parent() == T(i).RTTubeHolder() && holder->LocalRotation() == 0 &&
               holder->AnchoredPosition() == Vec2(0, 0) && holder->Pivot() == Vec2(0.5f, 0.5f) &&
               Lift(i) == 0;
    }
};

TEST_F(Pours, ATapLiftsATubeAndASecondTapOnItDropsIt) {
    StartBoard({Tube({1, 2}), Tube({})});
    Tap(1);  // empty: nothing to lift
    EXPECT_EQ(Gm().NowSelectTube(), nullptr);
    Tap(0);
    EXPECT_EQ(Gm().NowSelectTube(), &T(0));
    Step(0.1f);
    EXPECT_FLOAT_EQ(Lift(0), 60);
    Tap(0);
    EXPECT_EQ(Gm().NowSelectTube(), nullptr);
    Step(0.05f);
    EXPECT_GT(Lift(0), 0);
    Step(0.06f);
    EXPECT_FLOAT_EQ(Lift(0), 0);
}

TEST_F(Pours, APourChangesTheBoardAtTheTapAndAnimatesOverTheMoveAndPourTimes) {
    StartBoard({Tube({3, 1, 2, 2}), Tube({}), Tube({3})});
    Tap(0);
    Step(0.1f);
    Tap(1);
    EXPECT_EQ(Contents(0), (std::vector<int>{3, 1}));
    EXPECT_EQ(Contents(1), (std::vector<int>{2, 2}));
    EXPECT_EQ(Gm().BallMoveCount(), 1);
    EXPECT_EQ(Gm().NowSelectTube(), nullptr);
    EXPECT_TRUE(Locked(0));
    EXPECT_TRUE(Filling(1));

    const float move = Gm().StartMoveTubeTime(), back = Gm().EndMoveTubeTime(), pour = Gm().PourTime(2);
    EXPECT_FLOAT_EQ(pour, 2 * Gm().PullTime());
    // Travel: the holder leaves its tube for the pull layer and turns to the angle for a full tube.
    Step(move);
    Node* holder = T(0).TubeHolder()->GetNode();
    EXPECT_EQ(holder->Parent(), &screen->ImgTubePullLayout());
    const float side = Gm().IsLeftTilt(1) ? 1.0f : -1.0f;
    EXPECT_NEAR(holder->LocalRotation(), side * T(0).WaterAngle().GetPullAngle(0), 0.5f);
    // Its lip corner is over the receiving tube's mouth, and the stream falls.
    Frame();
    float elapsed = move + kFrame;
    EXPECT_NEAR(holder->WorldPosition().x, T(1).ImgPullTubePos()->WorldPosition().x, 0.5f);
    EXPECT_NEAR(holder->WorldPosition().y, T(1).ImgPullTubePos()->WorldPosition().y, 0.5f);
    EXPECT_TRUE(T(1).GetWaterObj()->ImgWaterFall()->GetNode()->ActiveSelf());
    // The receiving tube is busy for the pour time from the tap.
    Step(pour - 0.05f - elapsed);
    EXPECT_TRUE(Filling(1));
    Step(0.1f);
    EXPECT_FALSE(Filling(1));
    elapsed = pour + 0.05f;
    // The tilt reaches the angle for the empty cells after the pour as the pour ends.
    Step(move + pour - 0.05f - elapsed);
    EXPECT_NEAR(holder->LocalRotation(), side * T(0).WaterAngle().GetPullAngle(2), 3.0f);
    EXPECT_TRUE(T(1).GetWaterObj()->ImgWaterFall()->GetNode()->ActiveSelf());
    Step(0.1f);
    EXPECT_FALSE(T(1).GetWaterObj()->ImgWaterFall()->GetNode()->ActiveSelf());
    // On its way home it still draws above the board, so it never slips behind a neighbour.
    EXPECT_EQ(holder->Parent(), &screen->ImgTubePullLayout());
    EXPECT_TRUE(Locked(0));
    // Back at rest after the move-back time; only then may it pour again.
    Step(back - 0.1f);
    EXPECT_TRUE(Locked(0));
    Step(0.1f);
    EXPECT_FALSE(Locked(0));
    EXPECT_TRUE(AtRest(0));
    EXPECT_FLOAT_EQ(T(0).GetWaterObj()->waterAmount, 0.5f);
    EXPECT_FLOAT_EQ(T(1).GetWaterObj()->waterAmount, 0.5f);
    EXPECT_EQ(T(0).GetWaterObj()->TiltSide, nullptr);
    EXPECT_FALSE(T(0).GetWaterObj()->ImgBottomWater()->Enabled());
}

TEST_F(Pours, FastModePoursAnyAmountInOnePourTime) {
    StatusManager::SetFastMode(true);
    StartBoard({Tube({4, 2, 2, 2}), Tube({})});
    Tap(0);
    Tap(1);
    EXPECT_EQ(Contents(1), (std::vector<int>{2, 2, 2}));
    EXPECT_TRUE(Gm().IsFastModeUsed());
    const float move = Gm().StartMoveTubeTime(), back = Gm().EndMoveTubeTime(), pull = Gm().PullTime();
    Step(pull - 0.05f);
    EXPECT_TRUE(Filling(1));
    Step(0.1f);
    EXPECT_FALSE(Filling(1));
    Step(move + back - 0.1f);
    EXPECT_TRUE(Locked(0));
    Step(0.1f);
    EXPECT_FALSE(Locked(0));
    EXPECT_TRUE(AtRest(0));
}

TEST_F(Pours, ATubeThatIsPouringOutIgnoresTapsUntilItIsBack) {
    StartBoard({Tube({1, 2}), Tube({}), Tube({1})});
    Tap(0);
    Tap(1);
    Step(0.2f);
    Tap(0);
    EXPECT_EQ(Gm().NowSelectTube(), nullptr);
    Step(PourDuration(1));
    Tap(0);
    EXPECT_EQ(Gm().NowSelectTube(), &T(0));
}

TEST_F(Pours, TwoPoursIntoOneTubeEndWithBothDrawnByOneFill) {
    StartBoard({Tube({2, 1}), Tube({3, 1}), Tube({1}), Tube({2, 3})});
    Tap(0);
    Tap(2);
    Step(0.1f);
    Tap(1);
    Tap(2);
    EXPECT_EQ(Contents(2), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(std::count(Gm().PullingInTubeList().begin(), Gm().PullingInTubeList().end(), 2), 2);
    Step(Gm().StartMoveTubeTime() + 0.05f);
    EXPECT_EQ(T(2).PullInIndexList().size(), 2u);
    // The second fill took over: one fill tween, aimed at both pours.
    EXPECT_EQ(Tweens::TweensById("PullInAnim2").size(), 1u);
    Settle();
    EXPECT_FLOAT_EQ(T(2).GetWaterObj()->waterAmount, 0.75f);
    EXPECT_TRUE(T(2).PullInIndexList().empty());
    EXPECT_TRUE(Gm().PullingInTubeList().empty());
    EXPECT_TRUE(Gm().OperationLockList().empty());
    EXPECT_TRUE(AtRest(0));
    EXPECT_TRUE(AtRest(1));
}

TEST_F(Pours, TappingATubeStillBeingFilledEndsItsPoursAtOnce) {
    StartBoard({Tube({1, 2, 2}), Tube({2, 2}), Tube({1, 3})});
    Tap(0);
    Tap(1);  // [2,2,2,2]: complete
    Step(0.4f);
    ASSERT_TRUE(Filling(1));
    Tap(1);
    EXPECT_FALSE(Filling(1));
    EXPECT_FALSE(Locked(0));
    EXPECT_TRUE(AtRest(0));
    EXPECT_TRUE(T(1).PullInIndexList().empty());
    EXPECT_FLOAT_EQ(T(1).GetWaterObj()->waterAmount, 1.0f);
    EXPECT_FLOAT_EQ(T(0).GetWaterObj()->waterAmount, 0.25f);
    // Completed there and then, and saved.
    EXPECT_TRUE(T(1).IsCompleteShown());
    EXPECT_TRUE(T(1).ImgCover()->GetNode()->ActiveSelf());
    const auto saved = StatusManager::GetGameProcData();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->GameLevelData->LevelContainTop[1]->Contain, (std::vector<int>{2, 2, 2, 2}));
    Settle();
    EXPECT_TRUE(AtRest(0));
    EXPECT_TRUE(T(1).IsCompleteShown());
}

TEST_F(Pours, ARefusedPourDropsTheFirstTubeAndLiftsTheSecond) {
    TubeData onlyThree = Tube({});
    onlyThree.InType = 3;
    StartBoard({Tube({2, 1}), Tube({1, 2}), Tube({3, 3, 3, 3}), onlyThree});
    Tap(0);
    Tap(1);  // top colours differ
    EXPECT_EQ(Contents(0), (std::vector<int>{2, 1}));
    EXPECT_EQ(Gm().NowSelectTube(), &T(1));
    Step(0.2f);
    EXPECT_FLOAT_EQ(Lift(0), 0);
    EXPECT_FLOAT_EQ(Lift(1), 60);
    Tap(2);  // complete: the view takes no tap
    EXPECT_EQ(Gm().NowSelectTube(), &T(1));
    Gm().TubeClick(T(2));  // and the controller refuses it as well
    EXPECT_EQ(Gm().NowSelectTube(), &T(1));
    // Refused by an empty tube (it takes colour 3 only): the first drops, nothing is lifted,
    // and the in-type icon shakes.
    const Vec3 icon = T(3).ImgInTypeBg()->LocalPosition();
    Tap(3);
    EXPECT_EQ(Gm().NowSelectTube(), nullptr);
    EXPECT_TRUE(Contents(3).empty());
    Step(0.1f);
    EXPECT_NE(T(3).ImgInTypeBg()->LocalPosition(), icon);
    Step(0.5f);
    EXPECT_EQ(T(3).ImgInTypeBg()->LocalPosition(), icon);
    EXPECT_FLOAT_EQ(Lift(1), 0);
}

TEST_F(Pours, OnlyTheFirstTapOfThePlayersLifeIsReported) {
    StartBoard({Tube({1, 2}), Tube({})});
    Tap(0);
    Tap(0);
    Tap(0);
    EXPECT_EQ(FirebaseCount("game_ball_click"), 1);
    EXPECT_TRUE(StatusManager::TubeClicked());
    StartBoard({Tube({1, 2}), Tube({})});
    Tap(0);
    EXPECT_EQ(FirebaseCount("game_ball_click"), 1);
}

TEST_F(Pours, TapsReachTubesOnlyWhileTheGameScreenIsOnTop) {
    struct Dialog : Clonable<Dialog, PanelOf<TestGameScreenData>> {};
    PanelManager::Instance().Register<Dialog>();
    StartBoard({Tube({1, 2}), Tube({})});
    Dialog* dialog = PanelManager::Instance().Open<Dialog>(PanelLayer::PopUp);
    Tap(0);
    EXPECT_EQ(Gm().NowSelectTube(), nullptr);
    dialog->Close(true);
    Tap(0);
    EXPECT_EQ(Gm().NowSelectTube(), &T(0));
}

TEST_F(Pours, AScreenTapOnATubeSelectsIt) {
    StartBoard({Tube({1, 2}), Tube({})});
    Frame();
    Input::Instance().QueueTap(T(0).GetNode()->WorldPosition().XY());
    Frame();
    EXPECT_EQ(Gm().NowSelectTube(), &T(0));
}

}  // namespace
}  // namespace flasko::test
