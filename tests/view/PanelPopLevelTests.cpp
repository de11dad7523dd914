// The level select over the running game, headless and stepped: how many levels each tab lists
// and where it opens, the cells' states and looks around the highest level, the arrows and their
// toast, the special tab's visibility rule, and replays started from a cell with or without an
// interstitial.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/LevelManager.h"
#include "engine/Button.h"
#include "engine/ClipPlayer.h"
#include "engine/Image.h"
#include "engine/ScrollArea.h"
#include "profile/ExtraTubeManager.h"
#include "profile/LanguageManager.h"
#include "profile/SpecialLevelManager.h"
#include "support/FakeInterstitials.h"
#include "support/GameBootFixture.h"
#include "view/BtnSegment.h"
#include "view/CellLevel.h"
#include "view/PanelPopLevel.h"
#include "view/SpecialCellLevel.h"
#include "view/TextBase.h"
#include "view/ToastManager.h"

using namespace flasko;

namespace {

class LevelSelect : public test::GameBootFixture {
protected:
    void SetUp() override {
        GameBootFixture::SetUp();
        interstitials = std::make_shared<test::FakeInterstitials::State>();
        InterstitialAds::DestroyInstance();
        InterstitialAds::Instance().SetSource(std::make_unique<test::FakeInterstitials>(interstitials));
    }
    void TearDown() override {
        InterstitialAds::DestroyInstance();
        GameBootFixture::TearDown();
    }

    // The game at level `highest` (the highest reached), then the dialog, laid out.
    PanelPopLevel& Open(int highest, const std::function<void()>& beforeOpen = {}) {
        PlayLevel(highest);
        if (beforeOpen) beforeOpen();  // the boot has read the profile by now
        PanelPopLevel* panel = PanelManager::Instance().Open<PanelPopLevel>(PanelLayer::PopUp);
        EXPECT_NE(panel, nullptr);
        StepSeconds(0.5f);  // the page is measured at the end of the first frame; the pop-in ends
        return *panel;
    }
    static PanelPopLevel* Dialog() { return PanelManager::Instance().Find<PanelPopLevel>(); }

    // A finger tap on the middle of a node.
    void Tap(Node& node) {
        Input::Instance().QueueTap(node.WorldRectCenter());
        Step(2);
    }
    CellLevel& CellOf(PanelPopLevel& p, int level) {
        const auto& cells = p.CellLevelList();
        for (CellLevel* c : cells) {
            if (c->LevelIndex() == level) return *c;
        }
        ADD_FAILURE() << "no cell shows level " << level;
        return *cells.front();
    }
    static std::string ToastText() {
        Node* view = ToastManager::Instance().View();
        if (!view || !view->ActiveSelf()) return "";
        return view->GetComponentInChildren<Text>(true)->GetText();
    }

    std::shared_ptr<test::FakeInterstitials::State> interstitials;
};

TEST_F(LevelSelect, TheClassicTabListsBlocksOfTwoHundredAndOpensOnThePageOfTheHighestLevel) {
    struct Case {
        int highest, listed, page;
    };
    for (const Case c : {Case{0, 200, 0}, Case{199, 200, 9}, Case{200, 400, 10}, Case{1999, 2000, 99}}) {
        SCOPED_TRACE(c.highest);
        PanelPopLevel& p = Open(c.highest);
        ASSERT_EQ(LevelManager::Instance().TotalLevelCount(), 2000);
        // Four 193-unit rows in the viewport: five cells each.
        EXPECT_EQ(p.CellCountPerPage(), 20);
        EXPECT_EQ(p.CellLevelList().size(), 20u);
        EXPECT_EQ(p.CurType(), PanelPopLevel::PanelType::Classic);
        EXPECT_EQ(p.ShowLevelCount(), c.listed);
        EXPECT_EQ(p.Page(), c.page);
        EXPECT_TRUE(p.ScrollLevel->GetNode()->ActiveSelf());
        EXPECT_FALSE(p.SpecialScrollLevel->GetNode()->ActiveSelf());
        EXPECT_FALSE(p.TextComingSoon->GetNode()->ActiveSelf());
        EXPECT_EQ(p.TextTitle->GetText(), "Level");
        PanelManager::Instance().CloseAll();
    }
}

TEST_F(LevelSelect, CellsAroundTheHighestLevelAreDoneToPlayLockedOrAGift) {
    // Level 21 (index 20) was won with the extra tube; plug 6 unlocks at level 40 (index 39).
    PanelPopLevel& p = Open(25, [] {
        std::vector<bool> history(30, false);
        history[20] = true;
        ExtraTubeManager::Instance().SetAddTubeLevel(history);
    });
    ASSERT_EQ(p.Page(), 1);  // levels 20 to 39
    using T = CellLevel::Type;
    for (int level = 20; level < 40; ++level) {
        CellLevel& cell = CellOf(p, level);
        const T expected = level < 25    ? T::Complete
                           : level == 25 ? T::Unlock
                           : level == 39 ? T::PlugReward
                                         : T::Lock;
        EXPECT_EQ(cell.CellLevelType(), expected) << level;
        EXPECT_EQ(cell.ImgExtraTubeUsed->ActiveSelf(), level == 20) << level;
        EXPECT_EQ(cell.ImgGift->ActiveSelf(), expected == T::PlugReward) << level;
        EXPECT_EQ(cell.TextTitle->GetNode()->ActiveSelf(), expected != T::PlugReward) << level;
        if (expected != T::PlugReward) {
            EXPECT_EQ(cell.TextTitle->GetText(), std::to_string(level + 1));
        }
    }
    struct Look {
        int level;
        uint32_t bg, title;
    };
    for (const Look l :
         {Look{22, 0x71D63D, 0x08390F}, Look{25, 0x71D63D, 0x08390F}, Look{30, 0x858585, 0x5F5F5F}}) {
        CellLevel& cell = CellOf(p, l.level);
        EXPECT_EQ(cell.ImgBg->GetColor(), Color::FromHex(l.bg)) << l.level;
        EXPECT_EQ(cell.TextTitle->GetColor(), Color::FromHex(l.title)) << l.level;
    }
    CellLevel& gift = CellOf(p, 39);
    EXPECT_EQ(gift.ImgBg->GetColor(), Color::FromHex(0xFFD53A));
    EXPECT_TRUE(gift.ImgGift->GetComponent<ClipPlayer>()->IsPlaying(CellLevel::GiftShakeClip));

    // A locked level does nothing; a locked gift explains itself; neither starts a level.
    Tap(*CellOf(p, 30).GetNode());
    EXPECT_EQ(ToastText(), "");
    Tap(*gift.GetNode());
    EXPECT_EQ(ToastText(), LanguageManager::Instance().GetText("toast_plug_level"));
    EXPECT_EQ(Dialog(), &p);
    EXPECT_EQ(StatusManager::NowLevelIndex(), 25);
}

TEST_F(LevelSelect, TheArrowsTurnPagesAndTheLastPageOnlyToastsWhileMoreThan201LevelsRemain) {
    PanelPopLevel& p = Open(0);
    EXPECT_EQ(p.LeftSprite(), "ic_left_grey");
    EXPECT_EQ(p.RightSprite(), "ic_right");
    Tap(*p.BtnLeft->GetNode());
    EXPECT_EQ(p.Page(), 0);
    Tap(*p.BtnRight->GetNode());
    EXPECT_EQ(p.Page(), 1);
    EXPECT_EQ(p.LeftSprite(), "ic_left");
    EXPECT_EQ(CellOf(p, 20).CellLevelType(), CellLevel::Type::Lock);
    for (int i = 0; i < 8; ++i)
        Tap(*p.BtnRight->GetNode());
    EXPECT_EQ(p.Page(), 9);
    EXPECT_EQ(p.RightSprite(), "ic_right_grey");
    EXPECT_EQ(ToastText(), "");
    Tap(*p.BtnRight->GetNode());
    EXPECT_EQ(p.Page(), 9);
    EXPECT_EQ(ToastText(), "Complete level 200 to unlock more levels.");
    PanelManager::Instance().CloseAll();

    // 2000 levels: from the highest index 1799 on no more than 201 lie beyond it.
    struct Case {
        int highest;
        bool toast;
    };
    for (const Case c : {Case{1798, true}, Case{1799, false}, Case{1999, false}}) {
        SCOPED_TRACE(c.highest);
        ToastManager::DestroyInstance();
        PanelPopLevel& last = Open(c.highest);
        ASSERT_EQ(last.Page() + 1, (last.ShowLevelCount() + 19) / 20) << "opens on the last page";
        Tap(*last.BtnRight->GetNode());
        EXPECT_EQ(ToastText() != "", c.toast);
        PanelManager::Instance().CloseAll();
    }
}

TEST_F(LevelSelect, AReplayStartsFromACellWithAnInterstitialOnceThePlayerIsPastLevelThree) {
    struct Case {
        int highest;
        bool loaded;
        bool shown;
        bool waits;  // the dialog stays 0.5 s for the interstitial
    };
    for (const Case c : {Case{2, true, false, false}, Case{0, true, false, false}, Case{3, true, true, true},
                         Case{10, false, true, false}}) {
        SCOPED_TRACE(c.highest);
        interstitials->loaded = c.loaded;
        interstitials->shown.clear();
        PanelPopLevel& p = Open(c.highest);
        CellLevel& cell = CellOf(p, 0);
        Tap(*cell.GetNode());
        // The level starts at once, behind the dialog.
        ASSERT_TRUE(StepUntilBoard());
        EXPECT_EQ(Game().GetGameLevelData()->LevelIndex, 0);
        EXPECT_EQ(StatusManager::NowLevelIndex(), 0);
        EXPECT_EQ(StatusManager::HighestLevelIndex(), c.highest);
        EXPECT_EQ(interstitials->shown.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(interstitials->shown[0], InterstitialType::GameRePlay);
        }
        StepSeconds(0.6f);
        EXPECT_EQ(Dialog(), nullptr);
        PanelManager::Instance().CloseAll();
    }
}

TEST_F(LevelSelect, TheDialogWaitsHalfASecondForALoadedInterstitial) {
    interstitials->loaded = true;
    PanelPopLevel& p = Open(12);
    p.OnCellLevelClick(5);
    StepSeconds(0.4f);
    ASSERT_EQ(Dialog(), &p);
    EXPECT_FALSE(p.IsClosing());
    StepSeconds(0.2f);
    EXPECT_TRUE(Dialog() == nullptr || Dialog()->IsClosing());
}

TEST_F(LevelSelect, TheSpecialTabShowsTheSpecialLevelsReachedOnly) {
    // Below three levels in all, nothing on the special tab: a new player (no special level),
    // and one who has reached special level 3 but only classic level 1. A hidden cell takes no
    // finger, so no special level starts behind the empty page.
    struct Case {
        int highest, highestSpecial;
    };
    for (const Case c : {Case{0, -1}, Case{0, 2}}) {
        SCOPED_TRACE(c.highestSpecial);
        StatusManager::SetHighestSpecialLevelIndex(c.highestSpecial);
        PanelPopLevel& fresh = Open(c.highest);
        Tap(*fresh.SpecialBtnSegment->GetNode());
        EXPECT_EQ(fresh.CurType(), PanelPopLevel::PanelType::SpecialMode);
        EXPECT_FALSE(fresh.ScrollLevel->GetNode()->ActiveSelf());
        EXPECT_TRUE(fresh.SpecialScrollLevel->GetNode()->ActiveSelf());
        ASSERT_EQ(fresh.CellSpecialLevelList().size(), 20u);
        for (SpecialCellLevel* cell : fresh.CellSpecialLevelList()) {
            EXPECT_FALSE(cell->ImageBg->Enabled());
            EXPECT_FALSE(cell->GetNode()->Child(0)->ActiveSelf());
        }
        const int special = StatusManager::NowSpecialLevelIndex();
        Tap(*fresh.CellSpecialLevelList().front()->GetNode());
        EXPECT_EQ(Dialog(), &fresh);
        EXPECT_EQ(StatusManager::NowSpecialLevelIndex(), special);
        EXPECT_TRUE(interstitials->shown.empty());
        PanelManager::Instance().CloseAll();
    }

    // Special levels up to index 22 reached: the page of 22 (20 to 39) shows 20, 21 and 22.
    StatusManager::SetHighestSpecialLevelIndex(22);
    PanelPopLevel& p = Open(40, [] {
        std::vector<bool> history(30, false);
        history[21] = true;
        ExtraTubeManager::Instance().SetSpecialLevelExtraTubeHistory(history);
    });
    p.OnLayoutsegmentClick(1);
    EXPECT_EQ(p.PageSpecial(), 1);
    EXPECT_EQ(p.ShowLevelSpecCount(), std::min(200, SpecialLevelManager::Instance().TotalLevelCount()));
    EXPECT_EQ(p.LeftSprite(), "ic_left");
    EXPECT_EQ(p.RightSprite(), "ic_right_grey");
    for (SpecialCellLevel* cell : p.CellSpecialLevelList()) {
        const int s = cell->LevelIndex();
        EXPECT_EQ(cell->ImageBg->Enabled(), s <= 22) << s;
        if (s > 22) continue;
        EXPECT_EQ(cell->CellStateType(),
                  s < 22 ? SpecialCellStateType::Complete : SpecialCellStateType::Unlock);
        EXPECT_EQ(cell->ImageBg->GetColor(), Color::FromHex(0x71D53D));
        EXPECT_EQ(cell->TextTitle->GetText(), std::to_string(s + 1));
        EXPECT_EQ(cell->ImgExtraTubeUsed->ActiveSelf(), s == 21) << s;
        EXPECT_FALSE(cell->ImageLock->GetNode()->ActiveSelf());
    }
    // Back one page and forward again; no page after the highest special level.
    Tap(*p.BtnLeft->GetNode());
    EXPECT_EQ(p.PageSpecial(), 0);
    EXPECT_EQ(p.RightSprite(), "ic_right");
    Tap(*p.BtnRight->GetNode());
    Tap(*p.BtnRight->GetNode());
    EXPECT_EQ(p.PageSpecial(), 1);

    // A special level reached starts, with an interstitial.
    interstitials->shown.clear();
    p.OnSpecialCellLevelClick(21);
    EXPECT_EQ(StatusManager::NowSpecialLevelIndex(), 21);
    EXPECT_EQ(interstitials->shown.size(), 1u);
    // One beyond the highest does nothing.
    StatusManager::SetNowSpecialLevelIndex(3);
    PanelPopLevel& again = Open(40);
    again.OnLayoutsegmentClick(1);
    again.OnSpecialCellLevelClick(23);
    EXPECT_EQ(StatusManager::NowSpecialLevelIndex(), 3);
    EXPECT_EQ(Dialog(), &again);
}

}  // namespace
