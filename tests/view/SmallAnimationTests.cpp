// The breathing animation, particle draw order and the screens' small helpers.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "engine/Button.h"
#include "engine/ParticleEmitter.h"
#include "engine/ScrollArea.h"
#include "engine/Text.h"
#include "view/BreatheAni.h"
#include "view/ParticleManager.h"
#include "view/UIExtension.h"

using namespace flasko;

namespace {

using SmallAnimationTest = test::WidgetTest;

// A cycle lasts 2 seconds: a rest of 1 second, then two breaths of half a second that peak at 1.1.
// The second play call must not add another tween, or two would drive the same scale.
TEST_F(SmallAnimationTest, BreathingPausesThenBreathesTwiceForEver) {
    Node* btn = CanvasRoot().AddChild("BtnRV");
    auto* ani = btn->AddComponent<BreatheAni>();
    ani->PlayBreatheAni();
    ani->PlayBreatheAni();  // already playing
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 1);
    Run(kFrame);  // first step in the next frame
    struct Sample {
        float at, scale;
    };
    float now = 0;
    // Peaks lie at 1.25 and 1.75 with rest between them; 3.25 is the first peak again, one full
    // cycle later.
    for (const Sample s : {Sample{0.9f, 1.0f}, Sample{1.25f, 1.1f}, Sample{1.5f, 1.0f}, Sample{1.75f, 1.1f},
                           Sample{2.0f, 1.0f}, Sample{3.25f, 1.1f}}) {
        // Sample times count from the start, so only the difference is run, such as 0.35 from 0.9
        // to 1.25.
        Run(s.at - now);
        now = s.at;
        EXPECT_NEAR(btn->LocalScale().x, s.scale, 0.01f) << "at " << s.at;
    }
    // Moves to the middle of a breath, so that the return to scale 1 comes from stopping and not
    // from the cycle.
    Run(0.1f);
    ani->StopBreatheAni();
    EXPECT_EQ(btn->LocalScale(), Vec3(1, 1, 1));
    EXPECT_FALSE(ani->IsPlaying());
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
}

// Destroying takes effect with the next frame, and the endless tween must end with it. The last
// run goes past the resting second, when a leftover tween would start to scale a node that is
// gone.
TEST_F(SmallAnimationTest, AutoPlayStartsByItselfAndDestroyingStopsIt) {
    Node* btn = CanvasRoot().AddChild("BtnRV");
    auto* ani = btn->AddComponent<BreatheAni>();
    ani->SetIsAutoPlay(true);
    Run(kFrame);
    EXPECT_TRUE(ani->IsPlaying());
    btn->Destroy();
    Run(kFrame);
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
    Run(1.5f);
}

// The walk includes inactive children, since an effect is often sorted before its hidden parts are
// switched on. The mask flag stays off in the first call and is set on both emitters in the
// second.
TEST_F(SmallAnimationTest, SortingOrderReachesEveryEmitterAndTheMaskOnlyWhenAsked) {
    Node* fx = CanvasRoot().AddChild("efx_starfirework");
    auto* a = fx->AddComponent<ParticleEmitter>();
    Node* hidden = fx->AddChild("loop");
    auto* b = hidden->AddComponent<ParticleEmitter>();
    hidden->SetActive(false);
    ParticleManager::ChangeSortingOrder(*fx, 5000, false);
    EXPECT_EQ(a->SortingOrder(), 5000);
    EXPECT_EQ(b->SortingOrder(), 5000);
    EXPECT_FALSE(a->ShowInMask());
    ParticleManager::Instance().ChangeSortingOrder(*fx, 7, true);
    EXPECT_EQ(b->SortingOrder(), 7);
    EXPECT_TRUE(a->ShowInMask());
    EXPECT_TRUE(b->ShowInMask());
}

// At half speed the 1 second hold lasts 2 real seconds. After 1.5 + 0.6 = 2.1 real seconds 1.05 of
// game time has passed and the button is free again.
TEST_F(SmallAnimationTest, DisableCountDownHoldsTheButtonForGameTime) {
    Node* cell = CanvasRoot().AddChild("CellSound");
    auto* button = cell->AddChild("Btn")->AddComponent<Button>();
    GameClock::SetTimeScale(0.5f);
    UIExtension::DisableCountDown(*cell, 1.0f);
    EXPECT_FALSE(button->IsInteractable());
    Run(1.5f);  // 0.75 s of game time
    EXPECT_FALSE(button->IsInteractable());
    Run(0.6f);
    EXPECT_TRUE(button->IsInteractable());

    UIExtension::DisableCountDown(*cell, 1.0f);
    cell->Destroy();
    Run(1.2f);  // nothing left to enable
}

// One spacing is added to the width because the last column needs no gap after it. The result is
// rounded down: 960 / 240 is 4 and 959 falls to 3, while 100 would give 0 and is raised to 1 to
// keep later divisions by the column count valid.
TEST_F(SmallAnimationTest, GridColumnsCountWholeCellsAndNeverNone) {
    Node* viewport = CanvasRoot().AddChild("ScrollLevel");
    GridMetrics grid;
    grid.cellSize = {200, 220};
    grid.spacing = {40, 30};
    grid.padding = {20, 20, 0, 0};
    struct Case {
        float width;
        int columns;
    };
    // (width - 40 + 40) / 240
    for (const Case c : {Case{960, 4}, Case{959, 3}, Case{1080, 4}, Case{240, 1}, Case{100, 1}}) {
        viewport->SetSizeDelta({c.width, 1200});
        EXPECT_EQ(UIExtension::ColumnInRow(grid, *viewport), c.columns) << c.width;
    }
}

// The target is the item's row times the row height, limited to what the content can move. Item 9
// is in row 2, so 2 * 250 = 500; item 40 is in row 10, and 2500 is cut to 2500 - 1000 = 1500.
TEST_F(SmallAnimationTest, ScrollingToAnItemBringsItsRowToTheTopWithinTheContent) {
    Node* viewport = CanvasRoot().AddChild("ScrollLevel");
    viewport->SetSizeDelta({960, 1000});
    Node* content = viewport->AddChild("Content");
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 2500});
    auto* scroll = viewport->AddComponent<ScrollArea>();
    scroll->SetContent(content);
    GridMetrics grid;
    grid.cellSize = {200, 220};
    grid.spacing = {40, 30};
    struct Case {
        int item;
        float y;
    };
    // Four columns; rows are 250 apart; the content can move 1500.
    for (const Case c : {Case{9, 500}, Case{0, 0}, Case{3, 0}, Case{40, 1500}}) {
        UIExtension::ScrollGridToItem(*scroll, grid, c.item, 0.3f);
        // Slightly longer than the 0.3 second scroll, so the end position is measured.
        Run(0.35f);
        EXPECT_NEAR(content->AnchoredPosition().y, c.y, 0.01f) << c.item;
    }
    // Content of 900 in a view of 1000 has no room to move, so the 500 wanted for item 9 becomes
    // 0.
    content->SetSizeDelta({0, 900});
    content->SetAnchoredPosition({0, 0});
    UIExtension::ScrollGridToItem(*scroll, grid, 9, 0.3f);
    Run(0.35f);
    EXPECT_EQ(content->AnchoredPosition().y, 0) << "content that fits does not move";
}

TEST_F(SmallAnimationTest, RectHelpersSetOffsetsAndOneCoordinate) {
    Node* parent = CanvasRoot().AddChild("Parent");
    parent->SetSizeDelta({400, 300});
    Node* rect = parent->AddChild("RTContentBg");
    rect->SetStretch();
    // The arguments are top, bottom, left, right. The far edges are stored as negative offsets, so
    // 40 on the right and 10 at the top become -40 and -10.
    UIExtension::Border(*rect, 10, 20, 30, 40);
    EXPECT_EQ(rect->OffsetMin(), (Vec2{30, 20}));
    EXPECT_EQ(rect->OffsetMax(), (Vec2{-40, -10}));
    // Changes only the left edge; the other three keep what Border set.
    UIExtension::Left(*rect, 127);
    EXPECT_EQ(rect->OffsetMin(), (Vec2{127, 20}));
    EXPECT_EQ(rect->OffsetMax(), (Vec2{-40, -10}));

    // Three different values show that setting x and y leaves z at 7.
    rect->SetLocalPosition({5, 6, 7});
    TransformExtension::SetLocalX(*rect, 50);
    TransformExtension::SetLocalY(*rect, -60);
    EXPECT_EQ(rect->LocalPosition(), Vec3(50, -60, 7));

    auto* text = rect->AddComponent<Text>();
    LanguageTemplate row;
    row.id = "common_next";
    // The row holds a backslash followed by the letter n, as a table file would; the text on
    // screen must have a real line break in its place.
    row.en = "Next\\nlevel";
    LanguageManager::Instance().Init(SystemLanguage::English, {row});
    UIExtension::LocalizationText(*text, "common_next");
    EXPECT_EQ(text->GetText(), "Next\nlevel");
    EXPECT_EQ(&UIExtension::RectTransform(*text), rect);
}

}  // namespace
