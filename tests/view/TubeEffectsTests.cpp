/*
 * Checks the effects that accompany a tube: the completion burst, the bubbles in its liquid and
 * the shake clip. The two particle effects are built under the canvas, given their colour or
 * length while hidden, and then activated; the tests advance their emitters by hand in steps of
 * 1/60 s. The shake is sampled at chosen times through a ClipPlayer, without waiting for playback.
 */
#include <gtest/gtest.h>

#include "engine/ClipPlayer.h"
#include "engine/EngineFixture.h"
#include "engine/ParticleEmitter.h"
#include "view/GameColors.h"
#include "view/TubeEffects.h"
#include "view/TubeGeometry.h"

using namespace flasko;

namespace {

class TubeEffectsTest : public test::EngineTest {};

// Gives null when the path or the emitter is absent, so callers assert the result before using it.
ParticleEmitter* Bubbles(Node& efx) {
    Node* n = efx.Find("Shape/Bubbles");  // two levels below, where the pour sets its length
    return n ? n->GetComponent<ParticleEmitter>() : nullptr;
}

TEST_F(TubeEffectsTest, TheCompletionBurstPlaysWhenShownInTheChosenColour) {
    Node* efx = TubeEffects::BuildEfxComplete(CanvasRoot());
    EXPECT_EQ(efx->Name(), "EfxComplete");
    EXPECT_FALSE(efx->ActiveSelf());
    auto* emitter = efx->GetComponent<ParticleEmitter>();
    ASSERT_NE(emitter, nullptr);
    const Color blue = GameColors::Of(2);
    TubeEffects::SetCompleteColor(*efx, blue);
    efx->SetActive(true);  // the tube restarts it by hiding and showing it
    EXPECT_GT(emitter->AliveCount(), 0);
    // The end colour keeps the chosen hue at zero alpha, so particles fade out without drifting to
    // another colour.
    EXPECT_EQ(emitter->Settings().endColor, blue.WithAlpha(0));
    // A short burst: nothing is left a second and a half later.
    for (int i = 0; i < 90; ++i)
        emitter->Simulate(1.0f / 60);
    EXPECT_FALSE(emitter->IsAlive());
    efx->SetActive(false);
    efx->SetActive(true);
    EXPECT_GT(emitter->AliveCount(), 0) << "shown again, it bursts again";
}

TEST_F(TubeEffectsTest, BubblesRiseInTheFilledPartOfTheTube) {
    struct Case {
        int length;
        float designLength;  // (4 - empty cells) * 0.25
        float height;        // canvas units of liquid the bubbles fill
    };
    const float cell = TubeGeometryFor(4).cellHeight;
    // A quarter of designLength stands for one cell, so 0.25 fills one and 1.25 fills five. For
    // the tube of three, 1.0 works out at four cells, and the height stops at the three it has.
    // Zero is an empty tube.
    const Case cases[] = {
        {4, 0.25f, cell}, {4, 1.0f, 4 * cell}, {3, 1.0f, 3 * cell}, {5, 1.25f, 5 * cell}, {4, 0, 0},
    };
    for (const Case& c : cases) {
        Node* efx = TubeEffects::BuildEfxBubble(CanvasRoot(), c.length);
        ParticleEmitter* emitter = Bubbles(*efx);
        ASSERT_NE(emitter, nullptr);
        TubeEffects::SetBubbleShapeLength(*efx, c.designLength);
        const Node* shape = efx->FindChild("Shape");
        EXPECT_NEAR(shape->SizeDelta().y, c.height, 0.01f) << c.length << " " << c.designLength;
        efx->SetActive(true);
        for (int i = 0; i < 20; ++i)
            emitter->Simulate(1.0f / 60);
        // Every bubble is born inside the liquid: within the walls, below the surface.
        EXPECT_LE(emitter->Settings().shapeSize.x, 2 * TubeGeometryFor(c.length).innerHalfWidth);
        const Vec2 box = emitter->Settings().shapeSize;
        // The emitter's position is measured from the middle of the shape, so adding half the
        // liquid's height gives a height above the tube's floor. With no liquid both limits are 0,
        // and the box must have shrunk to nothing within the 0.01 tolerance.
        const float centre = emitter->GetNode()->AnchoredPosition().y + c.height * 0.5f;
        EXPECT_GE(centre - box.y * 0.5f, -0.01f);
        EXPECT_LE(centre + box.y * 0.5f, c.height + 0.01f);
        efx->Destroy();
    }
}

TEST_F(TubeEffectsTest, TheShakeWobblesAndComesToRest) {
    Node* holder = CanvasRoot().AddChild("RTTube");
    auto* player = holder->AddComponent<ClipPlayer>();
    player->AddClip(TubeEffects::TubeShakeClip());
    ASSERT_TRUE(player->HasClip("TubeShake"));
    const float d = player->Duration("TubeShake");
    EXPECT_GT(d, 0.2f);
    EXPECT_LT(d, 0.8f);  // over before the win check runs
    float most = 0;
    for (float t = 0; t <= d; t += 0.01f) {
        player->Sample("TubeShake", t);
        most = std::max(most, std::fabs(holder->LocalRotation()));
    }
    EXPECT_GT(most, 2.0f);
    EXPECT_LT(most, 8.0f);
    // Adding 0.01 repeatedly may stop just short of d, so the end is sampled by itself. The pose
    // there must be exactly neutral, or the tube would stay tilted or stretched after the clip.
    player->Sample("TubeShake", d);
    EXPECT_EQ(holder->LocalRotation(), 0);
    EXPECT_EQ(holder->LocalScale(), Vec3(1, 1, 1));
}

}  // namespace
