/*
 * Checks which node a point hits, which component receives the press, and when a press becomes a
 * click. Tests build small trees under the canvas root with positions measured from its centre,
 * then either raycast directly or queue pointer events and process frames. Nothing is delivered
 * while events are only queued, so a frame must run before the results are read. Buttons write
 * their names to a shared log, which shows both unwanted and missing clicks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Collider.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/RectMask.h"
#include "engine/ScrollArea.h"
#include "engine/Text.h"

using namespace flasko;

namespace {

class HitTest : public test::EngineTest {
protected:
    Node* Box(Node& parent, const char* name, Vec2 pos, Vec2 size) {
        Node* n = parent.AddChild(name);
        n->SetAnchoredPosition(pos);
        n->SetSizeDelta(size);
        return n;
    }
    Node* ImageBox(Node& parent, const char* name, Vec2 pos, Vec2 size) {
        Node* n = Box(parent, name, pos, size);
        n->AddComponent<Image>();
        return n;
    }
    // The listener keeps both pointers without copying, so the log and the name must outlive the
    // button; the tests pass a fixture member and string literals.
    Button* ButtonBox(Node& parent, const char* name, Vec2 pos, Vec2 size, std::vector<std::string>* log) {
        Node* n = ImageBox(parent, name, pos, size);
        auto* b = n->AddComponent<Button>();
        b->AddClickListener([log, name] { log->push_back(name); });
        return b;
    }
    void Frame() { Input::Instance().ProcessFrame(); }
    // A queued tap is spread over two frames, the press in the first and the release in the
    // second, so a click is complete only after both.
    void Tap(Vec2 p) {
        Input::Instance().QueueTap(p);
        Frame();
        Frame();
    }
    // A miss gives an empty string, so a test can expect it in the same way as a name.
    const char* HitName(Vec2 p) {
        const Input::Hit h = Input::Instance().Raycast(p);
        return h.node ? h.node->Name().c_str() : "";
    }
    std::vector<std::string> clicks;
};

TEST_F(HitTest, TheLastDrawnTargetUnderThePointWins) {
    Node& c = CanvasRoot();
    ImageBox(c, "Back", {0, 0}, {500, 500});
    ImageBox(c, "Front", {100, 0}, {100, 100});
    // The front box covers x from 50 to 150 and lies within the back one, so both contain this
    // point and the later sibling wins.
    EXPECT_STREQ(HitName({100, 0}), "Front");
    EXPECT_STREQ(HitName({-100, 0}), "Back");
    EXPECT_STREQ(HitName({400, 400}), "");
}

TEST_F(HitTest, InactiveDisabledAndNonTargetGraphicsAreSkipped) {
    Node& c = CanvasRoot();
    ImageBox(c, "Back", {0, 0}, {500, 500});
    Node* hidden = ImageBox(c, "Hidden", {0, 0}, {100, 100});
    hidden->SetActive(false);
    Node* off = ImageBox(c, "Off", {0, 0}, {100, 100});
    off->GetComponent<Image>()->SetEnabled(false);
    Node* see = ImageBox(c, "SeeThrough", {0, 0}, {100, 100});
    see->GetComponent<Image>()->SetRaycastTarget(false);
    Box(c, "Label", {0, 0}, {100, 100})->AddComponent<Text>("hi");  // texts let presses through
    EXPECT_STREQ(HitName({0, 0}), "Back");
}

TEST_F(HitTest, MasksClipTheirChildrenButNotThemselves) {
    Node& c = CanvasRoot();
    Node* view = ImageBox(c, "View", {0, 0}, {200, 200});
    view->AddComponent<RectMask>();
    ImageBox(*view, "Row", {0, 0}, {1000, 50});
    // The view reaches 100 each way from the centre and the row 500, so x = 300 is on the row but
    // cut off by the mask. At y = 80 the point is above the row, which is only 25 high on each
    // side, and falls through to the view.
    EXPECT_STREQ(HitName({50, 0}), "Row");
    EXPECT_STREQ(HitName({300, 0}), "");  // the part of the row outside the mask
    EXPECT_STREQ(HitName({50, 80}), "View");
}

TEST_F(HitTest, GroupsThatDoNotBlockLetPressesThroughTheirWholeSubtree) {
    Node& c = CanvasRoot();
    ImageBox(c, "Board", {0, 0}, {500, 500});
    Node* overlay = ImageBox(c, "Overlay", {0, 0}, {500, 500});
    ImageBox(*overlay, "Inner", {0, 0}, {100, 100});
    auto* group = overlay->AddComponent<CanvasGroup>();
    EXPECT_STREQ(HitName({0, 0}), "Inner");
    // The inner image has no group of its own, yet it is skipped too, so the press reaches the
    // board behind the whole overlay.
    group->SetBlocksRaycasts(false);
    EXPECT_STREQ(HitName({0, 0}), "Board");
}

TEST_F(HitTest, RotatedAndScaledTargetsUseTheirRealShape) {
    Node* stick = ImageBox(CanvasRoot(), "Stick", {0, 0}, {400, 20});
    EXPECT_STREQ(HitName({150, 0}), "Stick");
    // Turned upright, the stick is 20 wide and 400 high, so 150 along x now misses and 150 along y
    // hits.
    stick->SetLocalRotation(90);
    EXPECT_STREQ(HitName({150, 0}), "");
    EXPECT_STREQ(HitName({0, 150}), "Stick");
    // Scale acts in the stick's own axes: halving x shortens the long side, which now points up,
    // to a reach of 100, so 150 misses.
    stick->SetLocalScale(Vec3(0.5f, 1, 1));
    EXPECT_STREQ(HitName({0, 150}), "");
}

TEST_F(HitTest, PressesGoToTheNearestReceiverAboveTheGraphic) {
    Button* button = ButtonBox(CanvasRoot(), "BtnNext", {0, 0}, {300, 120}, &clicks);
    Node* icon = ImageBox(*button->GetNode(), "Icon", {0, 0}, {60, 60});
    const Input::Hit hit = Input::Instance().Raycast({0, 0});
    // The hit keeps the graphic and the receiver apart: the icon is what was touched, and the
    // button above it in the tree gets the press.
    EXPECT_EQ(hit.node, icon);
    EXPECT_EQ(hit.receiver, button);
    Tap({0, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"BtnNext"}));
}

TEST_F(HitTest, AClickNeedsTheReleaseOnTheSameReceiver) {
    ButtonBox(CanvasRoot(), "A", {-200, 0}, {100, 100}, &clicks);
    ButtonBox(CanvasRoot(), "B", {200, 0}, {100, 100}, &clicks);
    Input& in = Input::Instance();
    // Both events are handled in one frame, yet the press belongs to A and the release lands on B,
    // so neither of them clicks.
    in.QueuePointer(PointerPhase::Down, {-200, 0});
    in.QueuePointer(PointerPhase::Up, {200, 0});
    Frame();
    EXPECT_TRUE(clicks.empty());
    Tap({200, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"B"}));
}

TEST_F(HitTest, ABlockingImageSwallowsPressesForWhatIsBelow) {
    ButtonBox(CanvasRoot(), "Under", {0, 0}, {100, 100}, &clicks);
    // The shade has no receiver at all, but as the topmost target it still ends the search before
    // the button.
    ImageBox(CanvasRoot(), "Shade", {0, 0}, {1080, 1920});
    Tap({0, 0});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(HitTest, DisabledButtonsAndNonInteractableGroupsSwallowWithoutClicking) {
    Button* b = ButtonBox(CanvasRoot(), "Btn", {0, 0}, {100, 100}, &clicks);
    int downs = 0;
    b->AddPointerDownListener([&downs] { ++downs; });
    b->SetInteractable(false);
    Tap({0, 0});
    b->SetInteractable(true);
    // Set on the root, the group governs the button below it although the button itself is
    // interactable again.
    auto* group = CanvasRoot().AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Tap({0, 0});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(downs, 0);
    group->SetInteractable(true);
    Tap({0, 0});
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(downs, 1);
}

TEST_F(HitTest, ColliderPressesFireOnTheDownAndThePressQueryIsRaw) {
    // There is no image on this node, so the collider alone makes it a target. The height of 535
    // reaches 267.5 each way, which includes the tap at y = 100.
    Node* tube = Box(CanvasRoot(), "Tube0", {0, 0}, {200, 535});
    auto* collider = tube->AddComponent<Collider>();
    int presses = 0, taps = 0;
    collider->AddPressListener([&presses] { ++presses; });
    collider->AddClickListener([&taps] { ++taps; });
    Input& in = Input::Instance();
    in.QueueTap({0, 100});
    Frame();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(taps, 0);
    EXPECT_TRUE(in.PointerPressedThisFrame());
    Frame();
    EXPECT_EQ(taps, 1);
    // The pressed query holds only for the frame that handled the press; in the next one the
    // release query takes over.
    EXPECT_FALSE(in.PointerPressedThisFrame());
    EXPECT_TRUE(in.PointerReleasedThisFrame());
    in.QueueTap({500, 900});  // nothing there, still a press
    Frame();
    EXPECT_TRUE(in.PointerPressedThisFrame());
}

TEST_F(HitTest, AReceiverDestroyedDuringThePressIsForgotten) {
    Button* b = ButtonBox(CanvasRoot(), "Btn", {0, 0}, {100, 100}, &clicks);
    // The node is destroyed from inside its own press handler. The flush then comes before the
    // release frame, so input must not hold on to the receiver it pressed.
    b->AddPointerDownListener([b] { b->GetNode()->Destroy(); });
    Input::Instance().QueueTap({0, 0});
    Frame();
    SceneManager::Instance().FlushDestroyed();
    Frame();  // the release finds nothing to call
    EXPECT_TRUE(clicks.empty());
}

TEST_F(HitTest, DraggingAScrollAreaCancelsTheClickOfTheButtonInside) {
    Node* view = ImageBox(CanvasRoot(), "View", {0, 0}, {400, 400});
    view->AddComponent<RectMask>();
    auto* scroll = view->AddComponent<ScrollArea>();
    // Content 1000 high in a view 400 high can travel 600, from y = -300 to 300. At -300 its top
    // edge is at -300 + 500 = 200, level with the top of the view.
    Node* content = Box(*view, "Content", {0, -300}, {400, 1000});
    scroll->SetContent(content);
    // At 300 inside content placed at -300, the cell sits in the middle of the view, under the
    // press at (0, 0).
    ButtonBox(*content, "Cell", {0, 300}, {300, 100}, &clicks);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4);  // top of the content shown

    Input& in = Input::Instance();
    in.QueuePointer(PointerPhase::Down, {0, 0});
    in.QueuePointer(PointerPhase::Move, {0, 100});
    in.QueuePointer(PointerPhase::Up, {0, 100});
    Frame();
    EXPECT_TRUE(clicks.empty());
    // Dragging up by 100 carries the content from -300 to -200, which is 100 of the 600 units of
    // travel, so the normalized position drops from 1 to about 0.833.
    EXPECT_NEAR(content->AnchoredPosition().y, -200, 1e-3);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1 - 100.0f / 600.0f, 1e-4);

    // Dragging far past the end stops at the bottom edge.
    in.QueuePointer(PointerPhase::Down, {0, 0});
    in.QueuePointer(PointerPhase::Move, {0, 5000});
    in.QueuePointer(PointerPhase::Up, {0, 5000});
    Frame();
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-4);
    // Back at the top the cell is under (0, 0) again, which the tap below relies on. The log is
    // still empty after both drags, so its single entry can come only from that tap.
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(content->AnchoredPosition().y, -300, 1e-3);

    Tap({0, 0});  // a small wobble-free tap still clicks
    EXPECT_EQ(clicks, (std::vector<std::string>{"Cell"}));
}

}  // namespace
