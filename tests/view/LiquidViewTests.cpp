// The liquid view: its level-keeping geometry, fills and drains, and how a pour tilts.
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "support/BoardHarness.h"
#include "view/TubeGeometry.h"

namespace flasko::test {
namespace {

// Drives the liquid of a tube in two ways. The geometry tests turn the mask by hand and call
// UpdateWater, and the fill and drain test calls PullIn and PullOut directly. The later tests tap
// tubes on a small board and step time to chosen moments of the pour. W(i) reaches into the liquid
// of tube i, so each test needs a board started first.
class LiquidView : public BoardFixture {
protected:
    WaterObj& W(int i) { return *T(i).GetWaterObj(); }
};

// A band's height runs evenly from 107 upright to 15 at a right angle, whichever way the tube
// leans. At 45 degrees it is halfway, 15 + (107 - 15) / 2 = 61.
TEST_F(LiquidView, BandsShrinkWithTiltAndTheClipIsAsHighAsTheLiquid) {
    StartBoard({Tube({1, 2, 3}), Tube({3, 2, 1})});
    WaterObj& w = W(0);
    struct Case {
        float rotation, band;
    };
    // 315 and -45 are the same turn, so a rotation reported in the 0 to 360 range has to give the
    // same band as its negative form.
    for (const Case c : {Case{0, 107}, Case{-90, 15}, Case{90, 15}, Case{-45, 61}, Case{315, 61}}) {
        SCOPED_TRACE(c.rotation);
        w.ImgWaterMask()->SetLocalRotation(c.rotation);
        w.UpdateWater();
        for (Node* slot : w.WaterLayers())
            EXPECT_NEAR(slot->SizeDelta().y, c.band, 1e-3f);
        // Three cells make the mask three bands high: 321 upright, 183 at 45 degrees and 45 at a
        // right angle.
        EXPECT_NEAR(w.ImgWaterMask()->SizeDelta().y, c.band * 3, 1e-3f);
        EXPECT_FLOAT_EQ(w.ImgWaterMask()->SizeDelta().x, 1000);
    }
    // Upright again, the mask must return to the bottom centre, with nothing left over from the
    // tilted cases.
    w.ImgWaterMask()->SetLocalRotation(0);
    w.UpdateWater();
    ExpectNear(w.ImgWaterMask()->WorldPosition(), w.Pos_BottomCenter()->WorldPosition());
}

// The mask slides from the bottom centre to the corner in step with the angle: all the way at 90
// degrees, half the way at 45.
TEST_F(LiquidView, WhileTiltedTheLiquidGathersTowardsTheCornerOnThePouringSide) {
    StartBoard({Tube({1, 2, 3}), Tube({3, 2, 1})});
    WaterObj& w = W(0);
    // The side and the rotation are both set before UpdateWater, whose result the expectations
    // read.
    w.SetTiltSide(w.Pos_BottomLeft());
    w.ImgWaterMask()->SetLocalRotation(-90);
    w.UpdateWater();
    ExpectNear(w.ImgWaterMask()->WorldPosition(), w.Pos_BottomLeft()->WorldPosition());
    w.ImgWaterMask()->SetLocalRotation(-45);
    w.UpdateWater();
    const Vec3 corner = w.Pos_BottomLeft()->WorldPosition(), centre = w.Pos_BottomCenter()->WorldPosition();
    ExpectNear(w.ImgWaterMask()->WorldPosition(), corner + (centre - corner) * 0.5f);
    w.SetTiltSide(nullptr);
}

TEST_F(LiquidView, AnInstantFillAndDrainSetTheLevelWithoutStreamOrSurface) {
    StartBoard({Tube({1, 2, 3}), Tube({3})});
    WaterObj& in = W(1);
    // The tube starts with one cell and gains two. At a quarter per cell the level is 0.75, which
    // shows as three bands of 107.
    in.PullIn(2, 1, 2, 0, 0.25f, 0);
    EXPECT_FLOAT_EQ(in.waterAmount, 0.75f);
    EXPECT_FALSE(in.ImgWaterFall()->GetNode()->ActiveSelf());
    EXPECT_FALSE(in.ImgWaterSurface()->GetNode()->ActiveSelf());
    EXPECT_NEAR(in.ImgWaterMask()->SizeDelta().y, 3 * 107, 1e-3f);

    WaterObj& out = W(0);
    int finished = 0;
    // No time is stepped after this call, so the callback must already have run, exactly once,
    // when PullOut returns.
    out.PullOut(
        2, 3, 0, 0.25f, 0.25f, [&] { ++finished; }, 0);
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(out.waterAmount, 0);
    // Drained below a tenth: the bottom filler turns to the empty colour.
    EXPECT_EQ(out.ImgBottomWater()->GetColor(), Gm().ColorOf(0));
}

// A left tilt turns by a positive angle and a right tilt by a negative one, so one sign per case
// covers both the rotation and the side where the liquid gathers.
TEST_F(LiquidView, APourTiltsTowardsTheReceivingTubesSideAroundTheLipCorner) {
    StartBoard({Tube({}), Tube({4, 1, 2, 2}), Tube({})});
    // The cases below rely on these sides: tube 0 is poured into with a left tilt, tube 2 with a
    // right one.
    ASSERT_TRUE(Gm().IsLeftTilt(0));
    ASSERT_FALSE(Gm().IsLeftTilt(2));
    struct Case {
        int to;
        float sign;
        Vec2 pivot;
    };
    for (const Case c :
         {Case{0, 1, TubeGeometry::LeftPourPivot}, Case{2, -1, TubeGeometry::RightPourPivot}}) {
        SCOPED_TRACE(c.to);
        Tap(1);
        Tap(c.to);
        // When the move ends the pour is about to begin. The tube is still full, so its angle is
        // the one for zero empty cells.
        Step(Gm().StartMoveTubeTime());
        Node* holder = T(1).TubeHolder()->GetNode();
        ExpectNear(holder->Pivot(), c.pivot);
        EXPECT_NEAR(holder->LocalRotation(), c.sign * T(1).WaterAngle().GetPullAngle(0), 0.5f);
        Step(Gm().PourTime(1) / 2);
        // The liquid stays level and sits on the pouring side of the tube's centre.
        EXPECT_NEAR(W(1).ImgWaterMask()->WorldRotation(), 0, 1e-3f);
        EXPECT_NEAR(W(1).ImgWaterSurface()->GetNode()->WorldRotation(), 0, 1e-3f);
        const float centreX = W(1).Pos_BottomCenter()->WorldPosition().x;
        // The product is negative on both sides: a left tilt puts the mask at a smaller x than the
        // centre, a right tilt at a larger x.
        EXPECT_LT(c.sign * (W(1).ImgWaterMask()->WorldPosition().x - centreX), 0);
        // Lets the pour finish before it is undone. The second case needs tube 1 full again, or
        // its starting angle would not be the one for zero empty cells.
        Step(PourDuration(4));
        Gm().Undo();
    }
}

// Tube 1 holds three of four cells, so it starts at the angle for one empty cell. Both cells of
// colour 2 leave together, so it ends at the angle for three.
TEST_F(LiquidView, APourTurnsFromTheAngleForTheEmptyCellsBeforeItToTheAngleAfter) {
    StartBoard({Tube({}), Tube({4, 2, 2}), Tube({})});
    Tap(1);
    Tap(2);
    const float sign = Gm().IsLeftTilt(2) ? 1.0f : -1.0f;
    const DumpWaterAngle& angles = Gm().WaterScriptable().GetDumpWaterAngle(4);
    Step(Gm().StartMoveTubeTime());
    EXPECT_NEAR(T(1).TubeHolder()->GetNode()->LocalRotation(), sign * angles.GetPullAngle(1), 0.5f);
    Step(Gm().PourTime(2));
    EXPECT_NEAR(T(1).TubeHolder()->GetNode()->LocalRotation(), sign * angles.GetPullAngle(3), 2.0f);
}

}  // namespace
}  // namespace flasko::test
