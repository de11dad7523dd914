/*
 * Checks how Node turns anchors, pivot, size delta and anchored position into a size, a local
 * position and a rect, and how rotation and scale build up from parent to child. The table cases
 * compare a child of a 400 x 200 parent with values worked out by hand, while the single tests
 * change one property and look at what follows. The WorldTransform tests share a small tree that
 * SetUp builds anew for each test, so each may move, rescale or reparent its nodes freely.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Node.h"

using namespace flasko;
using flasko::test::ExpectNear;

namespace {

// Fields up to anchored are inputs; size, localPosition and rect are expected results.
// localPosition runs from the parent's pivot to the child's, and rect is measured from the child's
// own pivot. In the top-left case the anchor lies at (-200, 100), so adding (10, -10) gives (-190,
// 90).
struct RectCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    Vec2 size;
    Vec2 localPosition;
    Rect rect;
};

// A 400 x 200 parent with its pivot in the middle: its own rect runs from (-200,-100) to (200,100).
const RectCase kRectCases[] = {
    {"centred",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {100, 50},
     {10, 20},
     {100, 50},
     {10, 20},
     {-50, -25, 100, 50}},
    {"stretched with inset",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {-20, -10},
     {0, 0},
     {380, 190},
     {0, 0},
     {-190, -95, 380, 190}},
    {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {50, 50}, {10, -10}, {50, 50}, {-190, 90}, {0, -50, 50, 50}},
    {"bottom-right corner",
     {1, 0},
     {1, 0},
     {1, 0},
     {30, 30},
     {-5, 5},
     {30, 30},
     {195, -95},
     {-30, 0, 30, 30}},
    {"horizontal band",
     {0, 0.5f},
     {1, 0.5f},
     {0.5f, 0},
     {0, 40},
     {0, 0},
     {400, 40},
     {0, 0},
     {-200, 0, 400, 40}},
    {"stretched, pivot lower-left",
     {0, 0},
     {1, 1},
     {0, 0},
     {0, 0},
     {0, 0},
     {400, 200},
     {-200, -100},
     {0, 0, 400, 200}},
};

class RectangleTransformTable : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectangleTransformTable, SizePositionAndRectFollowAnchorsPivotAndSizeDelta) {
    const RectCase& c = GetParam();
    auto parent = Node::Create("Parent");
    parent->SetSizeDelta({400, 200});
    Node* child = parent->AddChild("Child");
    child->SetAnchors(c.anchorMin, c.anchorMax);
    child->SetPivot(c.pivot);
    child->SetSizeDelta(c.sizeDelta);
    child->SetAnchoredPosition(c.anchored);

    // Size is the anchor span times the parent's size plus the size delta: 400 * 1 - 20 = 380 wide
    // for the inset case.
    ExpectNear(child->Size(), c.size);
    ExpectNear(child->LocalPosition().XY(), c.localPosition);
    const Rect r = child->LocalRect();
    EXPECT_NEAR(r.x, c.rect.x, 1e-3);
    EXPECT_NEAR(r.y, c.rect.y, 1e-3);
    EXPECT_NEAR(r.w, c.rect.w, 1e-3);
    EXPECT_NEAR(r.h, c.rect.h, 1e-3);

    // Writing the local position back gives the same anchored position.
    child->SetLocalPosition(child->LocalPosition());
    ExpectNear(child->AnchoredPosition(), c.anchored);
}

INSTANTIATE_TEST_SUITE_P(Cases, RectangleTransformTable, ::testing::ValuesIn(kRectCases),
                         [](const auto& tested) {
                             // GoogleTest wants parameter names that are unique and made of
                             // letters, digits and underscores, so two case names must not become
                             // equal once the other characters are replaced.
                             std::string n = tested.param.name;
                             for (char& ch : n) {
                                 // The cast matters because std::isalnum has undefined behaviour
                                 // for a negative char.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return n;
                         });

TEST(RectangleTransform, StretchedChildFollowsItsParentsSize) {
    auto parent = Node::Create();
    parent->SetSizeDelta({400, 200});
    Node* child = parent->AddChild("Fill");
    child->SetStretch();
    parent->SetSizeDelta({1000, 50});
    ExpectNear(child->Size(), {1000, 50});
}

TEST(RectangleTransform, OffsetsMoveEdgesAndKeepTheOtherCorner) {
    auto parent = Node::Create();
    parent->SetSizeDelta({400, 200});
    Node* child = parent->AddChild("Inset");
    child->SetAnchors({0, 0}, {1, 1});
    child->SetSizeDelta({0, 0});
    child->SetOffsetMin({10, 5});
    child->SetOffsetMax({-30, -15});
    ExpectNear(child->OffsetMin(), {10, 5});
    ExpectNear(child->OffsetMax(), {-30, -15});
    // The offsets are measured from the anchored corners, so the width is 400 - 10 - 30 = 360 and
    // the height 200 - 5 - 15 = 180. The right edge lands at 200 - 30 = 170.
    ExpectNear(child->Size(), {360, 180});
    const Rect bounds = child->WorldBounds();
    EXPECT_NEAR(bounds.x, -190, 1e-3);
    EXPECT_NEAR(bounds.y, -95, 1e-3);
    EXPECT_NEAR(bounds.x + bounds.w, 170, 1e-3);
    EXPECT_NEAR(bounds.y + bounds.h, 85, 1e-3);
}

TEST(RectangleTransform, ChangingThePivotKeepsTheAnchoredPositionSoTheRectMoves) {
    auto root = Node::Create();
    root->SetSizeDelta({1080, 1920});
    Node* holder = root->AddChild("Holder");
    holder->SetSizeDelta({200, 500});
    ExpectNear(holder->WorldRectCenter(), {0, 0});

    holder->SetPivot({0.12f, 0.945f});
    ExpectNear(holder->AnchoredPosition(), {0, 0});
    // The pivot stays on the anchor, so the centre moves to (0.5 - 0.12) * 200 = 76 and (0.5 -
    // 0.945) * 500 = -222.5.
    ExpectNear(holder->WorldRectCenter(), {76, -222.5f});

    // The resting place expressed with the moved pivot puts the rect back where it was.
    holder->SetAnchoredPosition({(0.12f - 0.5f) * 200, 0.445f * 500});
    ExpectNear(holder->WorldRectCenter(), {0, 0});
}

TEST(RectangleTransform, RotationTurnsTheRectAboutItsPivot) {
    auto root = Node::Create();
    Node* n = root->AddChild("Turn");
    n->SetPivot({0, 0});
    n->SetSizeDelta({100, 50});
    n->SetLocalRotation(90);
    // A counterclockwise quarter turn takes the far corner (100, 50) to (-50, 100), so width and
    // height swap and the bounds reach left of the pivot.
    const Rect b = n->WorldBounds();
    EXPECT_NEAR(b.x, -50, 1e-3);
    EXPECT_NEAR(b.y, 0, 1e-3);
    EXPECT_NEAR(b.w, 50, 1e-3);
    EXPECT_NEAR(b.h, 100, 1e-3);
    ExpectNear(n->WorldPosition(), {0, 0, 0});
}

class WorldTransform : public ::testing::Test {
protected:
    void SetUp() override {
        root = Node::Create("Root");
        root->SetSizeDelta({1080, 1920});
        parent = root->AddChild("Parent");
        parent->SetAnchoredPosition({100, 0});
        parent->SetLocalRotation(90);
        parent->SetLocalScale(2);
        child = parent->AddChild("Child");
        child->SetAnchoredPosition({10, 0});
        child->SetLocalRotation(15);
        other = root->AddChild("Other");
        other->SetAnchoredPosition({-300, 400});
        other->SetLocalRotation(-30);
        other->SetLocalScale(0.5f);
    }
    // Owns the whole tree; the raw pointers below are valid only while it lives.
    std::unique_ptr<Node> root;
    Node* parent = nullptr;
    Node* child = nullptr;
    Node* other = nullptr;
};

TEST_F(WorldTransform, ComposesRotationAndScaleOfTheParents) {
    // (10, 0) scaled by 2 is (20, 0), turned 90 degrees is (0, 20), then moved by (100, 0).
    ExpectNear(child->WorldPosition(), {100, 20, 0});
    EXPECT_NEAR(child->WorldRotation(), 105, 1e-4);
    ExpectNear(child->LossyScale(), {2, 2});
    ExpectNear(child->WorldToLocal(child->LocalToWorld({3, -4})), {3, -4});
}

TEST_F(WorldTransform, SettingTheWorldPositionSolvesForTheAnchoredPosition) {
    child->SetWorldPosition({0, 0, 0});
    // Relative to the parent the target is (-100, 0). Undoing the 90 degree turn gives (0, 100),
    // and undoing the scale of 2 gives (0, 50).
    ExpectNear(child->AnchoredPosition(), {0, 50});
    ExpectNear(child->WorldPosition(), {0, 0, 0});
    child->SetWorldRotation(0);
    EXPECT_NEAR(child->LocalRotation(), -90, 1e-4);
}

TEST_F(WorldTransform, ReparentingKeepsWorldPlacementOrLocalValues) {
    const Vec3 pos = child->WorldPosition();
    const float rot = child->WorldRotation();
    const Vec2 corner = child->LocalToWorld({25, 25});

    child->SetParent(other, true);
    EXPECT_EQ(child->Parent(), other);
    ExpectNear(child->WorldPosition(), pos);
    EXPECT_NEAR(child->WorldRotation(), rot, 1e-3);
    // Other has a scale of 0.5, so the child needs a local scale of 4 here to keep its world scale
    // of 2.
    ExpectNear(child->LossyScale(), {2, 2});
    ExpectNear(child->LocalToWorld({25, 25}), corner, 1e-2f);

    const Vec2 anchored = child->AnchoredPosition();
    child->SetParent(parent, false);
    ExpectNear(child->AnchoredPosition(), anchored);
    // Other is turned by -30, so keeping 105 degrees in the world took a local rotation of 105 +
    // 30 = 135.
    EXPECT_NEAR(child->LocalRotation(), rot + 30,
                1e-3);  // the local values from under Other travel unchanged
}

TEST_F(WorldTransform, ZAccumulatesWithoutBeingScaled) {
    child->SetLocalPosition({child->LocalPosition().x, child->LocalPosition().y, 5});
    parent->SetLocalPosition({parent->LocalPosition().x, parent->LocalPosition().y, -2});
    // 5 - 2 = 3; had the parent's scale of 2 applied to z, the result would be 8.
    EXPECT_NEAR(child->WorldPosition().z, 3, 1e-5);
}

TEST_F(WorldTransform, ACollapsedParentLeavesWorldPositionUnchangedWhenSet) {
    parent->SetLocalScale(Vec3(0, 1, 1));
    const Vec2 before = child->AnchoredPosition();
    // With an x scale of 0 every local x lands on the same world x, so no anchored position can be
    // solved for, and the call must leave the old one alone instead of dividing by zero.
    child->SetWorldPosition({50, 50, 0});
    ExpectNear(child->AnchoredPosition(), before);
}

}  // namespace
