/*
 * Tests the node tree: sibling order, lookup, reparenting, activity, delayed destruction, cloning
 * and component queries. Trees built with Node::Create belong to the test's own pointer and go
 * away with it, while nodes under the canvas are destroyed through the SceneManager's flush. The
 * raw pointers from AddChild and AddComponent own nothing, so the destruction tests check through
 * handles or the parent instead.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "engine/Toggle.h"

using namespace flasko;

namespace {

class NodeTest : public test::EngineTest {};

TEST_F(NodeTest, SiblingIndexMovesAndClamps) {
    auto root = Node::Create();
    Node* a = root->AddChild("A");
    Node* b = root->AddChild("B");
    Node* c = root->AddChild("C");
    // The order goes from A B C to C A B, then to C B A when 99 is clamped to the last place, and
    // at last to B C A.
    c->SetSiblingIndex(0);
    EXPECT_EQ(root->Child(0), c);
    EXPECT_EQ(root->Child(1), a);
    EXPECT_EQ(a->SiblingIndex(), 1);
    a->SetSiblingIndex(99);
    EXPECT_EQ(root->Child(2), a);
    b->SetAsFirstSibling();
    EXPECT_EQ(root->Child(0), b);
    EXPECT_EQ(b->SiblingIndex(), 0);
}

TEST_F(NodeTest, FindsByNameByPathAndInDepth) {
    auto root = Node::Create("Panel");
    Node* bar = root->AddChild("Bar");
    Node* btn = bar->AddChild("BtnUndo");
    Node* badge = btn->AddChild("ImgPoint");
    EXPECT_EQ(root->FindChild("Bar"), bar);
    // FindChild looks at direct children only. Find follows a path from the node, and FindDeep
    // searches the levels below by name.
    EXPECT_EQ(root->FindChild("BtnUndo"), nullptr);
    EXPECT_EQ(root->Find("Bar/BtnUndo/ImgPoint"), badge);
    EXPECT_EQ(root->Find("Bar/Nope"), nullptr);
    EXPECT_EQ(root->FindDeep("ImgPoint"), badge);
    // Path starts with the root's own name, whereas the path given to Find above leaves it out.
    EXPECT_EQ(badge->Path(), "Panel/Bar/BtnUndo/ImgPoint");
    EXPECT_TRUE(badge->IsDescendantOf(bar));
    EXPECT_FALSE(bar->IsDescendantOf(badge));
}

TEST_F(NodeTest, RefusesToMoveANodeUnderItsOwnDescendant) {
    auto root = Node::Create();
    Node* a = root->AddChild("A");
    Node* b = a->AddChild("B");
    // Accepting this would close a cycle and cut both nodes off from the root. The call is refused
    // without an exception and the tree stays as it was.
    a->SetParent(b);
    EXPECT_EQ(a->Parent(), root.get());
    EXPECT_EQ(b->Parent(), a);
}

TEST_F(NodeTest, ActiveInHierarchyFollowsTheParents) {
    auto root = Node::Create();
    Node* a = root->AddChild("A");
    Node* b = a->AddChild("B");
    a->SetActive(false);
    EXPECT_TRUE(b->ActiveSelf());
    // A node's own flag survives a hidden parent; only the combined state changes, and moving the
    // node out from under that parent restores it.
    EXPECT_FALSE(b->ActiveInHierarchy());
    b->SetParent(root.get(), false);
    EXPECT_TRUE(b->ActiveInHierarchy());
}

TEST_F(NodeTest, DestroyWaitsForTheEndOfTheFrameAndHandlesTurnNull) {
    Node& canvas = CanvasRoot();
    Node* doomed = canvas.AddChild("Doomed");
    doomed->AddChild("Inner");
    const NodeHandle handle = doomed->Handle();
    // A handle to a child shows that the subtree goes along with its parent.
    const NodeHandle inner = doomed->FindChild("Inner")->Handle();
    doomed->Destroy();
    doomed->Destroy();  // twice is harmless
    // Until the flush the node still exists, so handles and raw pointers to it stay valid.
    // Afterwards only the handles can be asked.
    EXPECT_EQ(handle.Get(), doomed);
    EXPECT_TRUE(doomed->IsDestroyPending());
    SceneManager::Instance().FlushDestroyed();
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(inner.Get(), nullptr);
    EXPECT_EQ(canvas.FindChild("Doomed"), nullptr);
}

TEST_F(NodeTest, DestroyingAParentAndItsChildInOneFrameIsSafe) {
    Node& canvas = CanvasRoot();
    Node* parent = canvas.AddChild("P");
    Node* child = parent->AddChild("C");
    // The child is queued on its own and also belongs to the queued parent, so the flush can reach
    // it in two ways and must free it once.
    child->Destroy();
    parent->Destroy();
    SceneManager::Instance().FlushDestroyed();
    EXPECT_EQ(canvas.ChildCount(), 0u);
}

// The three references are the cases a clone has to tell apart: a node inside the tree, a node
// outside it, and a component inside it. Inside ones move to the matching copy, and outside ones
// keep their target.
struct Holder : public Clonable<Holder> {
    Part<Node> cover{this};    // inside the cloned tree
    Part<Node> outside{this};  // elsewhere
    Part<Image> image{this};   // a component inside the tree
};

TEST_F(NodeTest, CloneCopiesTheTreeAndPointsReferencesAtTheCopies) {
    auto world = Node::Create("World");
    Node* elsewhere = world->AddChild("Elsewhere");

    auto tube = Node::Create("Tube");
    tube->SetSizeDelta({200, 535});
    tube->SetPivot({0.5f, 0});
    tube->SetLocalRotation(12);
    Node* cover = tube->AddChild("ImgCover");
    cover->SetAnchoredPosition({0, 295});
    // A hidden child has to be copied too, and stay hidden.
    cover->SetActive(false);
    auto* img = cover->AddComponent<Image>("plug_1");
    img->SetColor(Color::FromHex(0xF7B638));
    Node* caption = tube->AddChild("Caption");
    caption->AddComponent<Text>("5")->SetFontSize(30);
    auto* holder = tube->AddComponent<Holder>();
    holder->cover = cover;
    holder->outside = elsewhere;
    holder->image = img;

    auto copy = tube->Clone();
    // Asserted, because the lookups below dereference the copied children.
    ASSERT_EQ(copy->ChildCount(), 2u);
    Node* copyCover = copy->FindChild("ImgCover");
    EXPECT_NE(copyCover, cover);
    EXPECT_FALSE(copyCover->ActiveSelf());
    test::ExpectNear(copyCover->AnchoredPosition(), {0, 295});
    EXPECT_EQ(copy->Pivot(), Vec2(0.5f, 0));
    EXPECT_FLOAT_EQ(copy->LocalRotation(), 12);
    auto* copyImg = copyCover->GetComponent<Image>();
    ASSERT_NE(copyImg, nullptr);
    EXPECT_EQ(copyImg->Sprite(), "plug_1");
    EXPECT_EQ(copyImg->GetColor(), Color::FromHex(0xF7B638));
    EXPECT_FLOAT_EQ(copy->FindChild("Caption")->GetComponent<Text>()->FontSize(), 30);

    auto* copyHolder = copy->GetComponent<Holder>();
    EXPECT_EQ(copyHolder->cover, copyCover);
    EXPECT_EQ(copyHolder->image, copyImg);
    // The target lies outside the cloned tree and has no copy, so both holders share it.
    EXPECT_EQ(copyHolder->outside, elsewhere);

    // Changing the copy leaves the original alone.
    copyImg->SetSprite("plug_2");
    EXPECT_EQ(img->Sprite(), "plug_1");
}

TEST_F(NodeTest, CloneLeavesRuntimeListenersBehind) {
    auto root = Node::Create("Btn");
    auto* button = root->AddComponent<Button>();
    // Listeners are added at run time and are not part of what a clone copies, unlike the settings
    // made below.
    button->AddClickListener([] {});
    button->SetInteractable(false);
    auto* toggle = root->AddComponent<Toggle>();
    Node* check = root->AddChild("Check");
    toggle->SetGraphicNode(check);
    toggle->SetIsOn(true);

    auto copy = root->Clone();
    EXPECT_EQ(copy->GetComponent<Button>()->ClickListenerCount(), 0u);
    EXPECT_FALSE(copy->GetComponent<Button>()->Interactable());
    auto* copyToggle = copy->GetComponent<Toggle>();
    EXPECT_TRUE(copyToggle->IsOn());
    // The toggle's graphic must be the copy's own child, otherwise switching the copy would show
    // and hide the original's mark.
    EXPECT_EQ(copyToggle->GraphicNode(), copy->FindChild("Check"));
}

TEST_F(NodeTest, ComponentQueriesSearchChildrenAndParents) {
    auto root = Node::Create();
    Node* a = root->AddChild("A");
    Node* b = a->AddChild("B");
    auto* t1 = a->AddComponent<Text>("one");
    auto* t2 = b->AddComponent<Text>("two");
    auto* img = root->AddComponent<Image>();
    // The nearer node comes first: t1 sits on the child, t2 one level deeper.
    EXPECT_EQ(root->GetComponentInChildren<Text>(), t1);
    EXPECT_EQ(b->GetComponentInParent<Image>(), img);
    EXPECT_EQ(root->GetComponentsInChildren<Text>(), (std::vector<Text*>{t1, t2}));
    // Hiding this node also hides the one below it, so both texts drop out of the plain queries.
    // Passing true brings inactive nodes back in.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Text>(), nullptr);
    EXPECT_EQ(root->GetComponentsInChildren<Text>().size(), 0u);
    EXPECT_EQ(root->GetComponentsInChildren<Text>(true).size(), 2u);
}

}  // namespace
