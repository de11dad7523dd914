/*
 * Checks what becomes of a component's members when its node tree is cloned: parts move to the
 * matching objects of the copied tree, targets outside that tree stay as they are, plain settings
 * are copied and fresh state starts over. Tree builds a card whose parts lead to its own child
 * nodes. The tests clone the root and then read the Card found on the copy.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EngineFixture.h"
#include "engine/Image.h"
#include "engine/Listeners.h"
#include "engine/Node.h"
#include "engine/Tween.h"

using namespace flasko;

namespace {

class PartTest : public test::EngineTest {};

// A component made only of parts, settings and fresh state: no copy constructor, no remapping.
class Card : public Clonable<Card> {
public:
    Part<Node> Title{this};
    Part<Image> Icon{this};
    PartList<Node> Rows{this};
    Part<Node> Outside{this};  // may lead out of the tree
    int Columns = 2;
    Fresh<int> Selected{-1};
    Fresh<Listeners<>> Clicked;
    // Made by a function because copying a stored shared_ptr would leave two cards sharing one
    // string; running the function for each card gives it a string of its own.
    Fresh<std::shared_ptr<std::string>> Draft{[] { return std::make_shared<std::string>("new"); }};
    Fresh<Node*> Hovered{nullptr};
};

// root has to be declared before card, whose initializer uses it. It owns the nodes, so the card
// and the children its parts lead to die with the Tree.
struct Tree {
    std::unique_ptr<Node> root = Node::Create("Card");
    Card* card = root->AddComponent<Card>();
    Tree() {
        card->Title = root->AddChild("Title");
        card->Icon = root->AddChild("Icon")->AddComponent<Image>();
        for (const char* name : {"Row0", "Row1"})
            card->Rows.push_back(root->AddChild(name));
    }
};

TEST_F(PartTest, ACopyPointsItsPartsAtItsOwnTreeAndLeavesOutsideTargets) {
    Tree t;
    auto other = Node::Create("Elsewhere");
    t.card->Outside = other.get();
    t.card->Columns = 3;

    std::unique_ptr<Node> copy = t.root->Clone();
    auto* card = copy->GetComponent<Card>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Title.Get(), copy->FindChild("Title"));
    EXPECT_EQ(card->Icon.Get(), copy->FindChild("Icon")->GetComponent<Image>());
    ASSERT_EQ(card->Rows.size(), 2u);
    EXPECT_EQ(card->Rows[0], copy->FindChild("Row0"));
    EXPECT_EQ(card->Rows[1], copy->FindChild("Row1"));
    EXPECT_EQ(card->Outside.Get(), other.get());
    EXPECT_EQ(card->Columns, 3);
}

TEST_F(PartTest, ACopyOfACopyOutlivesTheOriginals) {
    std::unique_ptr<Node> second;
    {
        Tree t;
        // The second copy is taken from a copy, so parts that were already redirected once have to
        // be redirected again. Both earlier trees are gone at the closing brace.
        std::unique_ptr<Node> first = t.root->Clone();
        second = first->Clone();
    }
    auto* card = second->GetComponent<Card>();
    EXPECT_EQ(card->Title.Get(), second->FindChild("Title"));
    card->Title->SetName("Renamed");  // would touch freed memory if the part led into an original
    EXPECT_EQ(second->FindChild("Renamed"), card->Title.Get());
}

TEST_F(PartTest, FreshStateStartsAnewInACopy) {
    Tree t;
    t.card->Selected = 4;
    // Takes the original from 4 to 5, which must neither show up in the copy (-1) nor be reset by
    // cloning.
    ++t.card->Selected;
    t.card->Clicked->Add([] {});
    std::unique_ptr<Node> copy = t.root->Clone();
    auto* card = copy->GetComponent<Card>();
    EXPECT_EQ(*card->Selected, -1);
    EXPECT_TRUE(card->Clicked->Empty());
    EXPECT_EQ(*t.card->Selected, 5);
}

TEST_F(PartTest, FreshStateMadeByAFunctionIsMadeAnewForEveryCopy) {
    Tree t;
    *t.card->Draft = "edited";
    t.card->Hovered = t.card->Title.Get();
    std::unique_ptr<Node> copy = t.root->Clone();
    auto* card = copy->GetComponent<Card>();
    EXPECT_EQ(*card->Draft, "new");
    EXPECT_NE(&*card->Draft, &*t.card->Draft);  // not shared with the original
    EXPECT_EQ(*t.card->Draft, "edited");
    const Node* hovered = card->Hovered;
    EXPECT_EQ(hovered, nullptr);
    EXPECT_EQ(t.card->Hovered->Name(), "Title");  // a fresh pointer reads like the pointer
}

TEST_F(PartTest, APartNeverSetStaysNullInTheCopy) {
    auto root = Node::Create("Card");
    root->AddComponent<Card>();
    std::unique_ptr<Node> copy = root->Clone();
    auto* card = copy->GetComponent<Card>();
    EXPECT_EQ(card->Title.Get(), nullptr);
    EXPECT_FALSE(card->Icon);
    EXPECT_TRUE(card->Rows.empty());
}

TEST_F(PartTest, APartCopiedOutsideItsComponentIsAPlainValue) {
    Tree t;
    Node* title = t.card->Title;
    std::unique_ptr<Node> copy;
    // The loop variable is a Part that lives outside any card. It must still read the original
    // title, and cloning while it exists must not disturb the parts of either card.
    for (Part<Node> part : {t.card->Title}) {  // copies the part into a list
        EXPECT_EQ(part.Get(), title);
        copy = t.root->Clone();
    }
    EXPECT_EQ(copy->GetComponent<Card>()->Title.Get(), copy->FindChild("Title"));
    EXPECT_EQ(t.card->Title.Get(), title);
}

}  // namespace
