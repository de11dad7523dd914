// Picture test: the theme screen and the level select over the running game, rendered offscreen
// into "select_pictures/" in the working folder for a person to look at: each theme tab, a
// purchase's reward dialog, the level select on its first and a later page, and its special tab;
// and a board in three skins (board_skin_*.png), one tube closed with its plug. With every entry
// shown, as the desktop build runs.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Button.h"
#include "profile/PanelPopRewardCommon.h"
#include "support/GameBootFixture.h"
#include "support/HeadlessDevice.h"
#include "support/ShowAllEntries.h"
#include "view/BtnCommon.h"
#include "view/LayoutSegment.h"
#include "view/PanelPopLevel.h"
#include "view/PanelPopTheme.h"
#include "view/SpriteNames.h"

using namespace flasko;

namespace {

class SelectPictures : public test::GameBootFixture {
protected:
    SelectPictures() { drawOnlyForScreenshots = true; }
    void Boot(int highest, int coins) {
        StatusManager::SetCoin(coins);
        std::filesystem::create_directories("select_pictures");
        PanelPopTheme::SetRandomSeed(3);
        PlayLevel(highest, true);
    }
    void TearDown() override {
        PanelPopTheme::SetRandomSeed(std::nullopt);
        GameBootFixture::TearDown();
    }
    void Shot(const std::string& name) { test::Screenshot("select_pictures/" + name + ".png", kFrame); }
    test::ScopedShowAllEntries entries{true};
};

TEST_F(SelectPictures, TheThemeScreenAndAPurchase) {
    Boot(130, 1650);
    ASSERT_NE(App::Instance().Device(), nullptr) << "no offscreen renderer";
    for (std::string_view name : SpriteNames::SelectArt)
        EXPECT_TRUE(App::Instance().Device()->SpriteSize(std::string(name))) << name << " is not packaged";
    StatusManager::SetUnlockTubeList({true, true, false, true, false, false, true});
    ThemeManager::Instance().Init();
    PanelPopTheme* theme = PanelManager::Instance().Open<PanelPopTheme>(PanelLayer::PopUp);
    StepSeconds(0.6f);
    Shot("theme_tubes");
    theme->LayoutSegment->OnBtnSegmentClick(1);
    StepSeconds(0.2f);
    Shot("theme_backgrounds");
    theme->LayoutSegment->OnBtnSegmentClick(2);
    StepSeconds(0.2f);
    Shot("theme_plugs");
    theme->LayoutSegment->OnBtnSegmentClick(1);
    theme->OnBuyClick();
    StepSeconds(PanelPopRewardCommon::FinishDelay + 0.3f);
    Shot("theme_purchase");
    if (auto* reward = PanelManager::Instance().Find<PanelPopRewardCommon>()) reward->BtnClaim->Click();
    StepSeconds(1.5f);
    Shot("theme_purchase_selected");
}

TEST_F(SelectPictures, TheLevelSelect) {
    Boot(47, 300);
    ASSERT_NE(App::Instance().Device(), nullptr) << "no offscreen renderer";
    StatusManager::SetHighestSpecialLevelIndex(11);
    PanelPopLevel* level = PanelManager::Instance().Open<PanelPopLevel>(PanelLayer::PopUp);
    StepSeconds(0.6f);
    Shot("level_select_later_page");  // it opens on the page of level 48
    for (int i = 0; i < 2; ++i)
        level->BtnLeft->Click();
    StepSeconds(0.1f);
    Shot("level_select_first_page");
    level->LayoutSegment->OnBtnSegmentClick(1);
    StepSeconds(0.1f);
    Shot("level_select_special");
}

TEST_F(SelectPictures, ABoardInThreeSkins) {
    StatusManager::SetUnlockTubeList(std::vector<bool>(15, true));
    StatusManager::SetUnlockBgList(std::vector<bool>(24, true));
    Boot(11, 0);  // level 12: three pours close a tube
    ASSERT_NE(App::Instance().Device(), nullptr) << "no offscreen renderer";
    for (auto [from, to] : {std::pair{0, 4}, std::pair{1, 4}, std::pair{3, 4}}) {
        TapTube(from);
        TapTube(to);
        StepSeconds(1.6f);
    }
    struct Skin {
        const char* name;
        int tube, background, plug;
    };
    for (const Skin s : {Skin{"board_skin_frost_waves", 5, 7, 3}, Skin{"board_skin_royal_confetti", 9, 14, 9},
                         Skin{"board_skin_bamboo_hills", 13, 11, 5}}) {
        StatusManager::SetCurrentTubeIndex(s.tube);
        StatusManager::SetCurrentBgIndex(s.background);
        StatusManager::SetCurrentPlugIndex(s.plug);
        ThemeManager::Instance().RefreshSprite();
        StepSeconds(0.2f);
        Shot(s.name);
    }
}

}  // namespace
