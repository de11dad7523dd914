/*
 * Pins down when component hooks run as nodes are shown, hidden, updated and destroyed, and how
 * resource templates are copied. Probes append their tag and the hook's name to one global trace,
 * which is compared as a whole, so a missing, extra or reordered call fails the test. The fixture
 * empties the trace before each test, and its Frame plays one pass by hand, from pending starts to
 * the removal of destroyed nodes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Node.h"
#include "engine/ResourceLoader.h"
#include "engine/SceneManager.h"

using namespace flasko;

namespace {

std::vector<std::string> g_trace;

struct Probe : public Clonable<Probe> {
    // One flag turns Update and LateUpdate on together; without it a probe records neither.
    explicit Probe(std::string name = "probe", bool update = false) : tag(std::move(name)) {
        SetWantsUpdate(update, update);
    }
    std::string tag;
    void Awake() override { g_trace.push_back(tag + ".Awake"); }
    void OnEnable() override { g_trace.push_back(tag + ".OnEnable"); }
    void Start() override { g_trace.push_back(tag + ".Start"); }
    void Update(float dt) override {
        // Whole milliseconds keep the text of the trace stable: 0.016 is written as 16.
        g_trace.push_back(tag + ".Update " + std::to_string(static_cast<int>(dt * 1000)));
    }
    void LateUpdate(float) override { g_trace.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_trace.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_trace.push_back(tag + ".OnDestroy"); }
};

// Destroys another node from inside its own update, and disables a neighbour.
struct Saboteur : public Clonable<Saboteur> {
    Saboteur() { SetWantsUpdate(true); }
    Node* victim = nullptr;
    Component* neighbour = nullptr;
    void Update(float) override {
        if (victim) victim->Destroy();
        if (neighbour) neighbour->SetEnabled(false);
        // Both pointers serve once. The victim is freed when the frame ends, so a second Update
        // must not follow the old pointer.
        victim = nullptr;
        neighbour = nullptr;
    }
};

class LifecycleTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_trace.clear();
    }
    // The flush comes last, so a node destroyed before or during the frame still gets that frame's
    // updates.
    void Frame(float dt = 0.016f) {
        SceneManager& s = SceneManager::Instance();
        s.StartPending();
        s.RunUpdate(dt);
        s.RunLateUpdate(dt);
        s.FlushDestroyed();
    }
};

TEST_F(LifecycleTest, RunsEveryHookInOrderOverANodesLife) {
    Node* n = CanvasRoot().AddChild("N");
    n->AddComponent<Probe>("p", true);
    Frame();
    // Hiding and showing again repeats OnDisable and OnEnable, but not Awake or Start.
    n->SetActive(false);
    n->SetActive(true);
    n->Destroy();
    Frame();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update 16",
                                                 "p.LateUpdate", "p.OnDisable", "p.OnEnable", "p.Update 16",
                                                 "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveNodesWakeWhenFirstShownAndADisabledComponentStillWakes) {
    Node* n = CanvasRoot().AddChild("N");
    n->SetActive(false);
    auto* p = n->AddComponent<Probe>("p");
    // Awake needs only a shown node, while OnEnable also needs an enabled component. Disabling it
    // before the node is shown separates the two in the trace.
    p->SetEnabled(false);
    EXPECT_TRUE(g_trace.empty());
    n->SetActive(true);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"p.Awake"}));
    p->SetEnabled(true);
    Frame();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start"}));
}

TEST_F(LifecycleTest, ANeverShownNodeIsDestroyedWithoutHooks) {
    auto n = Node::Create();
    n->SetActive(false);
    n->AddComponent<Probe>("p");
    // The probe never woke, so releasing the node owes it neither OnDisable nor OnDestroy.
    n.reset();
    EXPECT_TRUE(g_trace.empty());
}

TEST_F(LifecycleTest, OnlyComponentsThatAskAreUpdated) {
    Node* n = CanvasRoot().AddChild("N");
    n->AddComponent<Probe>("quiet", false);
    n->AddComponent<Probe>("busy", true);
    EXPECT_EQ(SceneManager::Instance().UpdateCount(), 1u);
    n->SetActive(false);
    // The count drops as soon as the node is hidden, with no frame in between.
    EXPECT_EQ(SceneManager::Instance().UpdateCount(), 0u);
}

TEST_F(LifecycleTest, UpdatesSurviveDestructionAndDisablingDuringThePass) {
    Node& canvas = CanvasRoot();
    Node* a = canvas.AddChild("A");
    auto* saboteur = a->AddComponent<Saboteur>();
    Node* b = canvas.AddChild("B");
    b->AddComponent<Probe>("b", true);
    Node* c = canvas.AddChild("C");
    auto* cp = c->AddComponent<Probe>("c", true);
    // The saboteur sits on the first node and updates first. Its victim is only queued for
    // destruction and keeps its turn, while the neighbour loses its Update and LateUpdate at once.
    // Both probes have started by then, because all pending starts run before the first update.
    saboteur->victim = b;
    saboteur->neighbour = cp;
    Frame();
    // b was destroyed at the end of the frame, after its update; c was disabled before its turn.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable", "b.Start",
                                                 "c.Start", "c.OnDisable", "b.Update 16", "b.LateUpdate",
                                                 "b.OnDisable", "b.OnDestroy"}));
    g_trace.clear();
    Frame();
    EXPECT_TRUE(g_trace.empty());
}

TEST_F(LifecycleTest, TemplatesSleepAndEachInstanceWakesOnItsOwn) {
    // The template holds a probe of its own that must stay silent: the four entries expected below
    // are two for each copy.
    ResourceLoader::Instance().Register(
        "wateritem", [](Node& root) { root.AddChild("ImgWater")->AddComponent<Probe>("band"); });
    EXPECT_TRUE(g_trace.empty());
    Node* a = ResourceLoader::Instance().Instantiate("wateritem", CanvasRoot());
    Node* b = ResourceLoader::Instance().Instantiate("wateritem", CanvasRoot());
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Name(), "wateritem");
    EXPECT_EQ(g_trace,
              (std::vector<std::string>{"band.Awake", "band.OnEnable", "band.Awake", "band.OnEnable"}));
    // The throw depends on this name not being registered at this point.
    EXPECT_THROW(ResourceLoader::Instance().Instantiate("coinitem"), std::invalid_argument);
}

TEST_F(LifecycleTest, UnloadingATemplateRebuildsItFromItsFactory) {
    int builds = 0;
    ResourceLoader::Instance().Register("coinitem", [&builds](Node& root) {
        ++builds;
        root.SetSizeDelta({60, 60});
    });
    auto first = ResourceLoader::Instance().Instantiate("coinitem");
    auto second = ResourceLoader::Instance().Instantiate("coinitem");
    // Two copies share one build of the template, so the factory runs again only after Unload.
    EXPECT_EQ(builds, 1);
    ResourceLoader::Instance().Unload("coinitem");
    auto third = ResourceLoader::Instance().Instantiate("coinitem");
    EXPECT_EQ(builds, 2);
    test::ExpectNear(third->SizeDelta(), {60, 60});
    // Templates sleep, but a copy made from one starts active.
    EXPECT_TRUE(third->ActiveSelf());
}

}  // namespace
