// How a tube looks: its holder and layout per length, its skin, and the plug of a completed tube.
#include <gtest/gtest.h>

#include "engine/ClipPlayer.h"
#include "support/BoardHarness.h"
#include "view/BoardPool.h"
#include "view/ImgTubeHolder.h"
#include "view/TubeGeometry.h"

namespace flasko::test {
namespace {

class TubeLook : public BoardFixture {};

TEST_F(TubeLook, EachLengthTakesItsHolderSkinAndPlaces) {
    // The second argument is the length in cells, which may exceed the number of layers given. The
    // tubes stand in the same order as the cases below, so one index picks both.
    StartBoard({Tube({1}, 3), Tube({1, 2}, 4), Tube({2, 1, 2}, 5)});
    struct Case {
        int length;
        const char* pool;
        const char* glass;
        const char* mask;
        float coverY, topY, holderY;
    };
    const Case cases[] = {
        {3, "TUBE_HOLDER_SHORT_POOL", "img_tube_1_three", "img_tube_1_mask_three", 193, 153, -60},
        {4, "TUBE_HOLDER_POOL", "img_tube_1", "img_tube_1_mask", 295, 265, 0},
        {5, "TUBE_HOLDER_LONG_POOL", "img_tube_1_five", "img_tube_1_mask_five", 395, 375, 53}};
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.length);
        TubeObj& tube = T(i);
        ImgTubeHolder& holder = *tube.TubeHolder();
        // The holder's node carries the name of its pool, which shows that the length chose the
        // right one.
        EXPECT_EQ(holder.GetNode()->Name(), c.pool);
        EXPECT_EQ(holder.GetNode()->SizeDelta(), TubeGeometryFor(c.length).holderSize);
        EXPECT_EQ(holder.ImgTubeImg()->Sprite(), c.glass);
        EXPECT_EQ(tube.GetWaterObj()->TubeMask()->Sprite(), c.mask);
        // Bands are made for the length and not for the contents: the first tube has one layer but
        // three bands.
        EXPECT_EQ(tube.GetWaterObj()->WaterItems->size(), static_cast<size_t>(c.length));
        EXPECT_FLOAT_EQ(tube.ImgCover()->GetNode()->AnchoredPosition().y, c.coverY);
        EXPECT_FLOAT_EQ(tube.RTTopHolder()->AnchoredPosition().y, c.topY);
        EXPECT_FLOAT_EQ(tube.RTTubeHolder()->LocalPosition().y, c.holderY);
        // The colour wash grows by 107 a cell: 321, 428 and 535 for the three lengths.
        EXPECT_EQ(holder.ImgInTypeMask()->GetNode()->SizeDelta(), Vec2(190, c.length * 107.0f));
        EXPECT_EQ(tube.WaterAngle().pullAngle, Gm().WaterScriptable().GetDumpWaterAngle(c.length).pullAngle);
    }
}

TEST_F(TubeLook, ThePlugIsTheThemesPlugInsideTheRim) {
    StartBoard({Tube({1, 2}), Tube({2, 1})});
    // Starts true so that the check for false further down passes only if GetPlugSprite has
    // written to it.
    bool outside = true;
    const std::string plug =
        ThemeManager::Instance().GetPlugSprite(StatusManager::CurrentPlugIndex(), outside);
    ASSERT_FALSE(plug.empty());
    EXPECT_EQ(T(0).ImgCover()->Sprite(), plug);
    EXPECT_FLOAT_EQ(T(0).ImgCover()->Alpha(), 1);
    // Not drawn over the rim: behind the glass.
    ASSERT_FALSE(outside);
    EXPECT_LT(T(0).ImgCover()->GetNode()->SiblingIndex(), T(0).RTTubeHolder()->SiblingIndex());
    // Back in its pool, a tube forgets its skin.
    BoardPool::ReturnAll();
    // T(0) still reaches the tube after its return, so these lines read the pooled object itself.
    // A sprite left on it could show up on the next board that takes it.
    EXPECT_TRUE(T(0).ImgCover()->Sprite().empty());
    EXPECT_TRUE(T(0).TubeHolder()->ImgTubeImg()->Sprite().empty());
    EXPECT_TRUE(T(0).GetWaterObj()->TubeMask()->Sprite().empty());
}

TEST_F(TubeLook, AFinishedTubeGetsItsPlugOnceEveryPourIntoItHasPoured) {
    // The two 2s on top of tube 0 join the two in tube 1 and make four of a colour, which
    // completes it. Two layers move, hence PourTime(2) below.
    StartBoard({Tube({1, 2, 2}), Tube({2, 2}), Tube({1, 1, 1}), Tube({})});
    Node* cover = T(1).ImgCover()->GetNode();
    // Read before the plug's animation moves it, as this is the place it must come back to.
    const float rest = cover->AnchoredPosition().y;
    Tap(0);
    Tap(1);
    Step(Gm().PourTime(2) + 0.05f);  // complete, but the pouring tube still pours
    EXPECT_TRUE(T(1).IsCompleteShown());
    EXPECT_FALSE(cover->ActiveSelf());
    // The pouring tube first spends StartMoveTubeTime getting into place, so the pour ends that
    // much later than PourTime(2) after the tap. The two steps together pass that end by 0.05 s:
    // the plug is showing but still above its rest, while the burst and the shake have begun.
    Step(Gm().StartMoveTubeTime());
    EXPECT_TRUE(cover->ActiveSelf());
    EXPECT_GT(cover->AnchoredPosition().y, rest);
    EXPECT_TRUE(T(1).EfxComplete()->ActiveSelf());
    EXPECT_TRUE(T(1).TubeHolder()->RTTube()->GetComponent<ClipPlayer>()->IsPlaying("TubeShake"));
    Step(TubeObj::kCoverFadeTime);
    EXPECT_FLOAT_EQ(cover->AnchoredPosition().y, rest);
}

}  // namespace
}  // namespace flasko::test
