/*
 * Checks where a horizontal row puts its children, by building a row of equal tubes under the
 * canvas, laying it out and comparing the x of the shown children with numbers worked out by hand.
 * A table covers count, spacing, alignment and width expansion, while single tests cover staggered
 * rows, height, hidden children and late changes. A new spacing moves nothing until Rebuild or
 * RebuildLayouts runs, so the tests make their changes first, then rebuild, then measure.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "engine/HorizontalLayout.h"
#include "engine/Node.h"

using namespace flasko;

namespace {

class LayoutTest : public test::EngineTest {
protected:
    // Width expansion stays at the layout's default here, and the tests that do not set it expect
    // expanded cells.
    HorizontalLayout* MakeRow(Node& parent, const char* name, float width, float height, int tubes,
                              Vec2 tubeSize = {200, 535}) {
        Node* row = parent.AddChild(name);
        row->SetSizeDelta({width, height});
        auto* layout = row->AddComponent<HorizontalLayout>();
        layout->SetChildAlignment(ChildAlignment::MiddleCenter);
        for (int i = 0; i < tubes; ++i)
            row->AddChild("Tube" + std::to_string(i))->SetSizeDelta(tubeSize);
        return layout;
    }
    static std::vector<float> CentresX(const Node& row) {
        std::vector<float> xs;
        for (size_t i = 0; i < row.ChildCount(); ++i) {
            // Hidden children are left out, so an expected list holds one entry per shown child.
            if (row.Child(i)->ActiveSelf()) xs.push_back(row.Child(i)->LocalPosition().x);
        }
        return xs;
    }
    static void ExpectCentres(const Node& row, const std::vector<float>& expected) {
        const auto xs = CentresX(row);
        // A failed ASSERT leaves only this helper: it keeps the loop below inside both lists, but
        // the calling test goes on.
        ASSERT_EQ(xs.size(), expected.size());
        for (size_t i = 0; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i], expected[i], 0.01) << "child " << i;
    }
};

struct RowCase {
    const char* name;
    int tubes;
    float spacing;
    ChildAlignment alignment;
    bool expand;
    std::vector<float> centres;  // in the row's space, pivot in the middle of a 1080 wide row
};

// An expanded cell is (width - (count - 1) * spacing) / count wide, and the next one starts a cell
// plus the spacing later. Two tubes at -400 get (1080 + 400) / 2 = 740 each: the first cell runs
// from -540 to 200 with its centre at -170, the second from -200 to 540 with its centre at 170.
const RowCase kRows[] = {
    {"two tubes pulled together", 2, -400, ChildAlignment::MiddleCenter, true, {-170, 170}},
    {"three tubes pulled together", 3, -200, ChildAlignment::MiddleCenter, true, {-293.333f, 0, 293.333f}},
    {"five tubes spread", 5, 0, ChildAlignment::MiddleCenter, true, {-432, -216, 0, 216, 432}},
    {"middle-left keeps each tube at its cell start", 2, 0, ChildAlignment::MiddleLeft, true, {-440, 100}},
    {"without expansion the block is centred", 2, 0, ChildAlignment::MiddleCenter, false, {-100, 100}},
    {"too wide a row starts at the left edge",
     6,
     0,
     ChildAlignment::MiddleCenter,
     false,
     {-440, -240, -40, 160, 360, 560}},
};

class RowTable : public LayoutTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RowTable, PlacesEachChildInItsCell) {
    const RowCase& c = GetParam();
    HorizontalLayout* layout = MakeRow(CanvasRoot(), "Row", 1080, 535, c.tubes);
    layout->SetSpacing(c.spacing);
    layout->SetChildAlignment(c.alignment);
    layout->SetForceExpandWidth(c.expand);
    layout->Rebuild();
    ExpectCentres(*layout->GetNode(), c.centres);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// two cases must not differ in punctuation alone.
INSTANTIATE_TEST_SUITE_P(Cases, RowTable, ::testing::ValuesIn(kRows), [](const auto& tested) {
    std::string n = tested.param.name;
    for (char& ch : n) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return n;
});

TEST_F(LayoutTest, NineTubesStaggerTheBottomRowByOneTopPitch) {
    HorizontalLayout* top = MakeRow(CanvasRoot(), "TubeLayoutTop", 1080, 535, 5);
    HorizontalLayout* bottom = MakeRow(CanvasRoot(), "TubeLayoutBottom", 1080, 535, 4);
    top->Rebuild();
    const Node& topRow = *top->GetNode();
    const float pitch = topRow.Child(1)->WorldPosition().x - topRow.Child(0)->WorldPosition().x;
    EXPECT_NEAR(pitch, 216, 0.01);
    // Centres in an expanded row lie (width + spacing) / count apart. Minus one pitch gives (1080
    // - 216) / 4 = 216, the top row's own pitch, so each bottom tube sits midway between two top
    // ones.
    bottom->SetSpacing(-pitch * (5 - 4));
    bottom->Rebuild();
    ExpectCentres(*bottom->GetNode(), {-324, -108, 108, 324});
}

TEST_F(LayoutTest, VerticalAlignmentAndPaddingPlaceChildrenInTheRowsHeight) {
    HorizontalLayout* layout = MakeRow(CanvasRoot(), "Row", 1080, 600, 1, {200, 500});
    // The 20 comes off the top and the 40 off the bottom: the upper centre is 300 - 20 - 250 = 30,
    // the lower one -300 + 40 + 250 = -10.
    layout->SetPadding({0, 0, 20, 40});
    Node* tube = layout->GetNode()->Child(0);
    layout->SetChildAlignment(ChildAlignment::UpperCenter);
    layout->Rebuild();
    EXPECT_NEAR(tube->LocalPosition().y, 30, 0.01);
    layout->SetChildAlignment(ChildAlignment::LowerCenter);
    layout->Rebuild();
    EXPECT_NEAR(tube->LocalPosition().y, -10, 0.01);
    // Children are anchored to the row's upper-left corner.
    EXPECT_EQ(tube->AnchorMin(), Vec2(0, 1));
    EXPECT_EQ(tube->AnchorMax(), Vec2(0, 1));
}

TEST_F(LayoutTest, HiddenChildrenTakeNoPlace) {
    HorizontalLayout* layout = MakeRow(CanvasRoot(), "Row", 1080, 535, 3);
    layout->SetSpacing(-400);
    layout->GetNode()->Child(1)->SetActive(false);
    layout->Rebuild();
    ExpectCentres(*layout->GetNode(), {-170, 170});
}

TEST_F(LayoutTest, ChangesSettleAtTheEndOfTheFrame) {
    HorizontalLayout* layout = MakeRow(CanvasRoot(), "Row", 1080, 535, 2);
    SceneManager::Instance().RebuildLayouts();
    ExpectCentres(*layout->GetNode(), {-270, 270});

    layout->SetSpacing(-400);
    ExpectCentres(*layout->GetNode(), {-270, 270});  // not yet
    SceneManager::Instance().RebuildLayouts();
    ExpectCentres(*layout->GetNode(), {-170, 170});

    // A new child and a new width settle in one pass, with centres (1500 - 400) / 3 = 366.667
    // apart.
    layout->GetNode()->AddChild("Tube2")->SetSizeDelta({200, 535});
    layout->GetNode()->SetSizeDelta({1500, 535});
    SceneManager::Instance().RebuildLayouts();
    EXPECT_FALSE(layout->IsLayoutDirty());
    ExpectCentres(*layout->GetNode(), {-366.667f, 0, 366.667f});
}

}  // namespace
