// The views' tweens: a tween that outlives its node writes nothing, and a tween towards a point
// in another node's space meets it even when that node moves meanwhile.
#include <gtest/gtest.h>

#include <functional>

#include "engine/CanvasGroup.h"
#include "engine/EngineFixture.h"
#include "engine/Image.h"
#include "engine/TweenManager.h"
#include "view/NodeTweens.h"

using namespace flasko;

namespace {

class NodeTweensTest : public test::EngineTest {
protected:
    void TearDown() override {
        TweenManager::Instance().KillAll();
        EngineTest::TearDown();
    }
    static void Run(float seconds) {
        for (int i = 0; i < 10; ++i)
            TweenManager::Instance().Update(seconds / 10, seconds / 10);
    }
};

// Halfway through, the node goes (a dialog closed, a board rebuilt); the tween runs out quietly.
// The sanitizers of the test build are what catch a write to the freed node.
TEST_F(NodeTweensTest, ATweenOutlivingItsNodeWritesNothing) {
    struct Case {
        const char* name;
        std::function<Tween(Node&, Node& other)> start;
    };
    const Case cases[] = {
        {"anchored y", [](Node& n, Node&) { return NodeTweens::AnchoredY(n, 0, 100, 1); }},
        {"local scale",
         [](Node& n, Node&) {
             return NodeTweens::LocalScale(n, {2, 2, 1}, 1);
         }},
        {"rotation", [](Node& n, Node&) { return NodeTweens::LocalRotation(n, 90, 1); }},
        {"image alpha", [](Node& n, Node&) { return NodeTweens::FadeTo(*n.GetComponent<Image>(), 0, 1); }},
        {"group alpha",
         [](Node& n, Node&) { return NodeTweens::GroupAlpha(n, 0, 1); }},
        {"towards another node",
         [](Node& n, Node& other) {
             return NodeTweens::WorldPositionTowards(n, other, {0, 0}, 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* other = CanvasRoot().AddChild("Other");
        other->SetAnchoredPosition({300, 0});
        Node* node = CanvasRoot().AddChild("Moving");
        node->AddComponent<Image>();
        node->AddComponent<CanvasGroup>();
        bool completed = false;
        c.start(*node, *other).OnComplete([&completed] { completed = true; });
        Run(0.5f);
        node->Detach().reset();
        Run(0.6f);
        EXPECT_TRUE(completed);
        other->Detach().reset();
    }
}

TEST_F(NodeTweensTest, TowardsAPointOfANodeThatMovesMeanwhile) {
    Node* home = CanvasRoot().AddChild("Home");
    home->SetAnchoredPosition({100, 0});
    Node* node = CanvasRoot().AddChild("Moving");
    node->SetAnchoredPosition({-100, 200});
    NodeTweens::WorldPositionTowards(*node, *home, {0, 50}, 1).SetEase(Ease::Linear);
    Run(0.5f);
    test::ExpectNear(node->WorldPosition(), {0, 125, 0}, 0.5f);  // halfway to (100, 50)
    home->SetAnchoredPosition({300, -100});                      // the goal moves
    Run(0.5f);
    test::ExpectNear(node->WorldPosition(), {300, -50, 0}, 1e-3f);
}

}  // namespace
