/*
 * Tests the panel manager with three small panels: opening on layers with data, finding the top
 * panel, closing with and without an animation, and routing of back, confirm and pointer input.
 * The panels write their hooks to one global log, which a test clears once its setup is done so
 * that only the step of interest remains. Close either finishes at once or waits for the panel's
 * animation, and until that ends the panel counts as open but is no longer on top. The node itself
 * goes later, at the SceneManager's flush.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/PanelManager.h"

using namespace flasko;

namespace {

// Shared by all the panels and emptied in SetUp.
std::vector<std::string> g_log;

struct PanelGameData : PanelData {};
struct PanelPopGameCompleteData : PanelData {
    bool useAddTube = false;
};
struct PanelPopSettingData : PanelData {};

// The game screen: back sends the app home, so it only records the key.
struct PanelGame : public Clonable<PanelGame, PanelOf<PanelGameData>> {
    void OnOpen() override { g_log.push_back("PanelGame.Open"); }
    void OnBack() override { g_log.push_back("PanelGame.Back"); }
    void OnConfirm() override { g_log.push_back("PanelGame.Confirm"); }
};

// A dialog that ignores the back key and reports its data.
struct PanelPopGameComplete : public Clonable<PanelPopGameComplete, PanelOf<PanelPopGameCompleteData>> {
    void OnOpen() override {
        g_log.push_back(std::string("Complete.Open useAddTube=") + (Data().useAddTube ? "1" : "0"));
    }
    // The empty body replaces the default behaviour, which would close the dialog.
    void OnBack() override {}
    void OnConfirm() override { g_log.push_back("Complete.Confirm"); }
    void OnClose() override { g_log.push_back("Complete.Close"); }
};

// A dialog with a closing animation the test finishes by hand, and the default back behaviour.
struct PanelPopSetting : public Clonable<PanelPopSetting, PanelOf<PanelPopSettingData>> {
    // The callback handed over by the close animation. The close stays unfinished until a test
    // calls it.
    std::function<void()> pendingDone;
    // Runs when the close completes, not when it begins: a panel still waiting for its animation
    // has no entry in the log.
    void OnClose() override { g_log.push_back("Setting.Close"); }

protected:
    void PlayCloseAnimation(std::function<void()> done) override { pendingDone = std::move(done); }
};

class PanelTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log.clear();
        // The builder fills the root node of each new panel. The two buttons are placed apart,
        // undo 700 below the centre and next in the middle, so that a tap can hit one without the
        // other.
        pm.Register<PanelGame>([](Node& root, PanelGame&) {
            root.AddComponent<Image>();  // full-screen background
            Node* undo = root.AddChild("BtnUndo");
            undo->SetSizeDelta({200, 200});
            undo->SetAnchoredPosition({0, -700});
            undo->AddComponent<Image>();
            undo->AddComponent<Button>();
        });
        pm.Register<PanelPopGameComplete>([](Node& root, PanelPopGameComplete&) {
            Node* next = root.AddChild("BtnNext");
            next->SetSizeDelta({400, 150});
            next->AddComponent<Image>();
            next->AddComponent<Button>();
        });
        // Registered without a builder, so this panel opens with no children.
        pm.Register<PanelPopSetting>();
    }
    PanelManager& pm = PanelManager::Instance();
};

TEST_F(PanelTest, OpensOnItsLayerWithItsDataOrADefaultRecord) {
    auto* game = pm.Open<PanelGame>(PanelLayer::Base);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetNode()->Parent()->Name(), "LayerBase");
    EXPECT_EQ(game->GetNode()->Name(), "PanelGame");
    test::ExpectNear(game->GetNode()->Size(), Canvas::Instance().Size());  // stretched over the canvas

    PanelPopGameCompleteData data;
    data.useAddTube = true;
    auto* won = pm.Open<PanelPopGameComplete>(PanelLayer::PopUp, data);
    ASSERT_NE(won, nullptr);
    // A second panel of the same type opens beside the first, and its data is a fresh default
    // instead of the record passed before.
    auto* plain = pm.Open<PanelPopGameComplete>(PanelLayer::PopUp);
    EXPECT_EQ(g_log, (std::vector<std::string>{"PanelGame.Open", "Complete.Open useAddTube=1",
                                               "Complete.Open useAddTube=0"}));
    EXPECT_FALSE(plain->Data().useAddTube);
    EXPECT_TRUE(pm.IsOpen<PanelPopGameComplete>());
    EXPECT_TRUE(pm.IsOpen("PanelGame"));
    EXPECT_FALSE(pm.IsOpen<PanelPopSetting>());
}

TEST_F(PanelTest, AWrongDataRecordIsReplacedByADefaultOne) {
    // The record derives from PanelData but is not the type this dialog expects. The panel must
    // still open, with its own defaults.
    Panel* p = pm.Open("PanelPopGameComplete", PanelLayer::PopUp, std::make_shared<PanelPopSettingData>());
    ASSERT_NE(p, nullptr);
    // The cast holds because the name passed to Open was registered for exactly this type.
    EXPECT_FALSE(static_cast<PanelPopGameComplete*>(p)->Data().useAddTube);
    EXPECT_THROW(pm.Open("PanelNobodyMade", PanelLayer::PopUp), std::invalid_argument);
}

TEST_F(PanelTest, LayersAreDrawnInOrderAndTopPanelsFollowThem) {
    auto* game = pm.Open<PanelGame>(PanelLayer::Base);
    auto* settings = pm.Open<PanelPopSetting>(PanelLayer::PopUp);
    auto* won = pm.Open<PanelPopGameComplete>(PanelLayer::PopUp);
    Node& canvas = CanvasRoot();
    // Child order is drawing order, so the base layer lies at the bottom and the ad layer on top.
    ASSERT_EQ(canvas.ChildCount(), 5u);
    EXPECT_EQ(canvas.Child(0)->Name(), "LayerBase");
    EXPECT_EQ(canvas.Child(1)->Name(), "LayerPopUp");
    EXPECT_EQ(canvas.Child(2)->Name(), "LayerNavigationBar");
    EXPECT_EQ(canvas.Child(3)->Name(), "LayerToast");
    EXPECT_EQ(canvas.Child(4)->Name(), "LayerAd");

    // A screen opened later on the base layer still sits under the dialogs.
    auto* rate = pm.Open<PanelGame>(PanelLayer::Base);
    EXPECT_EQ(pm.TopPanel(), won);
    EXPECT_EQ(pm.TopPanel(PanelLayer::PopUp), won);
    EXPECT_EQ(pm.TopPanel(PanelLayer::Base), rate);
    // The list goes by layer first and by time of opening second, so the screen opened last stands
    // before both dialogs.
    EXPECT_EQ(pm.OpenPanels(), (std::vector<Panel*>{game, rate, settings, won}));
    won->Close();
    EXPECT_EQ(pm.TopPanel(), settings);
}

TEST_F(PanelTest, CloseCallbacksRunInOrderAfterOnCloseAndThePanelGoesAway) {
    auto* won = pm.Open<PanelPopGameComplete>(PanelLayer::PopUp);
    // Taken now, because the panel pointer must not be used once the flush has freed the node.
    const NodeHandle node = won->GetNode()->Handle();
    won->AddCloseCallback([] { g_log.push_back("first"); });
    const ListenerId dropped = won->AddCloseCallback([] { g_log.push_back("dropped"); });
    won->AddCloseCallback([&] {
        g_log.push_back("second");
        // The panel has already left the open list when its callbacks run, so a callback sees the
        // state after the close.
        EXPECT_FALSE(pm.IsOpen<PanelPopGameComplete>());
    });
    won->RemoveCloseCallback(dropped);
    // Drops the entry written by OnOpen, leaving only the close.
    g_log.clear();
    pm.Close(won);
    // The node still exists until the flush, so this pointer is still valid here.
    pm.Close(won);  // a second close changes nothing
    EXPECT_EQ(g_log, (std::vector<std::string>{"Complete.Close", "first", "second"}));
    SceneManager::Instance().FlushDestroyed();
    EXPECT_EQ(node.Get(), nullptr);
}

TEST_F(PanelTest, APanelDestroyedWithoutClosingStopsBeingOpen) {
    auto* game = pm.Open<PanelGame>(PanelLayer::Base);
    auto* won = pm.Open<PanelPopGameComplete>(PanelLayer::PopUp);
    bool called = false;
    won->AddCloseCallback([&called] { called = true; });
    // Destroying the node goes round Close, so the manager has to drop the panel without running
    // its close callbacks.
    won->GetNode()->Destroy();
    SceneManager::Instance().FlushDestroyed();
    EXPECT_FALSE(pm.IsOpen<PanelPopGameComplete>());
    EXPECT_EQ(pm.TopPanel(), game);
    EXPECT_FALSE(called);  // it never closed
}

TEST_F(PanelTest, AClosingAnimationKeepsThePanelOpenButNoLongerOnTop) {
    pm.Open<PanelGame>(PanelLayer::Base);
    auto* settings = pm.Open<PanelPopSetting>(PanelLayer::PopUp);
    bool closed = false;
    settings->AddCloseCallback([&closed] { closed = true; });
    settings->Close();
    EXPECT_TRUE(settings->IsClosing());
    EXPECT_TRUE(pm.IsOpen<PanelPopSetting>());
    // Input goes to the top panel, so one that is on its way out must no longer be picked.
    EXPECT_NE(pm.TopPanel(), settings);
    EXPECT_FALSE(closed);
    // Calling an empty std::function would throw, so the test stops here if no animation was
    // started.
    ASSERT_TRUE(settings->pendingDone);
    settings->pendingDone();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(pm.IsOpen<PanelPopSetting>());
}

TEST_F(PanelTest, ImmediateCloseSkipsTheAnimation) {
    auto* settings = pm.Open<PanelPopSetting>(PanelLayer::PopUp);
    settings->Close();
    // Copied out, because pendingDone is a member of the panel and is freed with it at the flush.
    auto done = settings->pendingDone;
    pm.Close(settings, true);
    EXPECT_FALSE(pm.IsOpen<PanelPopSetting>());
    SceneManager::Instance().FlushDestroyed();
    done();  // the animation ending late finds the panel gone and does nothing
    // One entry for two closes and a late animation end: the immediate close ran OnClose, and the
    // old callback did not run it again.
    EXPECT_EQ(g_log, (std::vector<std::string>{"Setting.Close"}));
}

TEST_F(PanelTest, TheBackKeyGoesToTheTopPanelWhichMayIgnoreIt) {
    pm.Open<PanelGame>(PanelLayer::Base);
    pm.Open<PanelPopGameComplete>(PanelLayer::PopUp);
    g_log.clear();
    // The dialog takes the key and does nothing with it; it is not passed down to the game screen.
    pm.HandleBack();
    EXPECT_TRUE(pm.IsOpen<PanelPopGameComplete>());  // this dialog ignores it
    pm.Close<PanelPopGameComplete>(true);
    auto* settings = pm.Open<PanelPopSetting>(PanelLayer::PopUp);
    pm.HandleBack();
    EXPECT_TRUE(settings->IsClosing());  // a plain pop-up closes on back
    // The pop-up is still open but closing, so the key skips it and reaches the game screen.
    pm.HandleBack();
    // The settings panel has no entry, since its animation never ends in this test.
    EXPECT_EQ(g_log, (std::vector<std::string>{"Complete.Close", "PanelGame.Back"}));
}

TEST_F(PanelTest, TheBackKeyReachesPanelsThroughTheAppStep) {
    App::Instance().Init(nullptr, nullptr);
    pm.Open<PanelGame>(PanelLayer::Base);
    g_log.clear();
    Input::Instance().QueueBack();
    Input::Instance().QueueBack();
    App::Instance().Step(1.0f / 60);
    // Two keys queued in the same frame are both delivered, in one step.
    EXPECT_EQ(g_log, (std::vector<std::string>{"PanelGame.Back", "PanelGame.Back"}));
}

// Space and Enter press the top panel's main button; Ctrl+Enter, other keys and keys typed into a
// text field do not.
TEST_F(PanelTest, SpaceAndEnterReachTheTopPanelThroughTheAppStep) {
    App::Instance().Init(nullptr, nullptr);
    pm.Open<PanelGame>(PanelLayer::Base);
    pm.Open<PanelPopGameComplete>(PanelLayer::PopUp);
    g_log.clear();
    Input& input = Input::Instance();
    input.QueueKeyPress({KeyPress::Key::Space});
    // The last flag is Ctrl, which keeps this Enter from confirming. Of the three keys only Space
    // counts, hence a single Confirm.
    input.QueueKeyPress({KeyPress::Key::Enter, 0, false, true});
    input.QueueKeyPress({KeyPress::Key::Letter, 'r'});
    App::Instance().Step(1.0f / 60);
    EXPECT_EQ(g_log, (std::vector<std::string>{"Complete.Confirm"}));
    EXPECT_EQ(input.KeyPressesThisFrame().size(), 3u);  // the game sees every key
    // With the dialog gone the game screen is on top, so the next Enter goes there.
    pm.Close<PanelPopGameComplete>(true);
    g_log.clear();
    input.QueueKeyPress({KeyPress::Key::Enter});
    App::Instance().Step(1.0f / 60);
    EXPECT_EQ(g_log, (std::vector<std::string>{"PanelGame.Confirm"}));
    App::Instance().Step(1.0f / 60);
    EXPECT_TRUE(input.KeyPressesThisFrame().empty());  // one frame only
}

TEST_F(PanelTest, WithPointerInputOffOnlyTheTopDialogTakesPresses) {
    auto* game = pm.Open<PanelGame>(PanelLayer::Base);
    int undos = 0, nexts = 0;
    game->GetNode()->Find("BtnUndo")->GetComponent<Button>()->AddClickListener([&undos] { ++undos; });
    Input& in = Input::Instance();
    // Each queued tap is given two input frames to play out before the counters are read.
    auto tap = [&in](Vec2 p) {
        in.QueueTap(p);
        in.ProcessFrame();
        in.ProcessFrame();
    };

    in.SetPointerInputEnabled(false);
    tap({0, -700});
    EXPECT_EQ(undos, 0);  // the screen at the bottom is not a dialog

    auto* won = pm.Open<PanelPopGameComplete>(PanelLayer::PopUp);
    won->GetNode()->Find("BtnNext")->GetComponent<Button>()->AddClickListener([&nexts] { ++nexts; });
    tap({0, 0});
    // The dialog was opened while pointer input was already off, and its button works all the
    // same.
    EXPECT_EQ(nexts, 1);
    tap({0, -700});  // outside the dialog: still off
    EXPECT_EQ(undos, 0);

    // Closed immediately, so the last tap depends only on pointer input being back on.
    pm.Close(won, true);
    in.SetPointerInputEnabled(true);
    tap({0, -700});
    EXPECT_EQ(undos, 1);
}

TEST_F(PanelTest, APanelOnItsWayOutTakesNoPresses) {
    pm.Open<PanelGame>(PanelLayer::Base);
    auto* settings = pm.Open<PanelPopSetting>(PanelLayer::PopUp);
    Node* btn = settings->GetNode()->AddChild("BtnClose");
    btn->AddComponent<Image>();
    int clicks = 0;
    btn->AddComponent<Button>()->AddClickListener([&clicks] { ++clicks; });
    settings->Close();
    Input::Instance().QueueTap({0, 0});
    // No flush has run, so the panel and its button are still in the tree; the tap is refused
    // because the panel is closing.
    Input::Instance().ProcessFrame();
    Input::Instance().ProcessFrame();
    EXPECT_EQ(clicks, 0);
}

}  // namespace
