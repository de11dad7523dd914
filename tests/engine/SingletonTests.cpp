/*
 * Checks which component holds a singleton's Instance() slot as scenes load and unload, when the
 * slot empties, and what becomes of a second holder. One probe type carries an id and counts its
 * awakes; the other is bare. The tests build their scenes in LoadScene callbacks, then call
 * FlushDestroyed or UnloadScene before reading the slot again.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/BrioMonoSingleton.h"
#include "engine/SceneManager.h"

using namespace flasko;

namespace {

int g_awakes = 0;

struct LaunchProbe : public Clonable<LaunchProbe, BrioMonoSingleton<LaunchProbe>> {
    int id = 0;
    void AwakeSingleton() override { ++g_awakes; }
};

struct SceneProbe : public Clonable<SceneProbe, BrioMonoSingleton<SceneProbe>> {};

// Code running inside AddComponent still sees id 0, because id and persistence are set only after
// it returns.
Node* AddManager(Node& scene, const char* name, int id, bool persistent) {
    Node* n = scene.AddChild(name);
    auto* p = n->AddComponent<LaunchProbe>();
    p->id = id;
    p->SetIsPersistence(persistent);
    return n;
}

class MonoSingletonTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The counter is global, so without this reset awakes from an earlier test would add to
        // the 1 expected below.
        g_awakes = 0;
    }
    SceneManager& scenes = SceneManager::Instance();
};

TEST_F(MonoSingletonTest, InstanceNeverCreatesAnything) {
    EXPECT_EQ(LaunchProbe::Instance(), nullptr);
}

TEST_F(MonoSingletonTest, APersistentInstanceSurvivesAndTheSecondScenesCopyIsDestroyed) {
    scenes.LoadScene("Start", [](Node& root) { AddManager(root, "LaunchManager", 1, true); });
    LaunchProbe* first = LaunchProbe::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, 1);
    EXPECT_TRUE(first->GetNode()->IsDescendantOf(&scenes.PersistentRoot()));

    Node* duplicate = nullptr;
    scenes.LoadScene("Game",
                     [&duplicate](Node& root) { duplicate = AddManager(root, "LaunchManager", 2, true); });
    // Taken before the flush: the raw pointer must not be used once the node is gone, while the
    // handle then reads null.
    const NodeHandle dup = duplicate->Handle();
    EXPECT_TRUE(duplicate->IsDestroyPending());
    scenes.FlushDestroyed();
    EXPECT_EQ(dup.Get(), nullptr);
    EXPECT_EQ(LaunchProbe::Instance(), first);  // destroying the copy leaves the first in place
    EXPECT_EQ(first->id, 1);
    // Two managers were built by now, yet the count is 1: the copy with id 2 did not reach
    // AwakeSingleton.
    EXPECT_EQ(g_awakes, 1);

    // Reloading the same scene keeps it so.
    scenes.LoadScene("Start", [](Node& root) { AddManager(root, "LaunchManager", 3, true); });
    scenes.FlushDestroyed();
    EXPECT_EQ(LaunchProbe::Instance(), first);
}

TEST_F(MonoSingletonTest, ANonPersistentInstanceGoesWithItsScene) {
    scenes.LoadScene("A", [](Node& root) { root.AddChild("Scoped")->AddComponent<SceneProbe>(); });
    SceneProbe* a = SceneProbe::Instance();
    ASSERT_NE(a, nullptr);
    scenes.UnloadScene();
    EXPECT_EQ(SceneProbe::Instance(), nullptr);
    scenes.LoadScene("B", [](Node& root) { root.AddChild("Scoped")->AddComponent<SceneProbe>(); });
    // The emptied slot can be taken again by the next scene's probe.
    EXPECT_NE(SceneProbe::Instance(), nullptr);
    scenes.UnloadScene();
}

TEST_F(MonoSingletonTest, ThePersistentInstanceIsClearedWhenItIsDestroyed) {
    scenes.LoadScene("Start", [](Node& root) { AddManager(root, "LaunchManager", 1, true); });
    LaunchProbe::Instance()->GetNode()->Destroy();
    scenes.FlushDestroyed();
    EXPECT_EQ(LaunchProbe::Instance(), nullptr);
}

}  // namespace
