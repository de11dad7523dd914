// GameConfigSettings::ShowAllEntries on the screens that have entries behind it: off, the game
// screen and the settings dialog are the phone build's (no theme or hint button, no level or
// theme row, the board's fixed look); on, the entries show and open their screens and the board
// draws the chosen skins. The developer tools open both screens either way.
#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "profile/ThemeManager.h"
#include "support/ShowAllEntries.h"
#include "view/PanelBase.h"
#include "view/PanelPopLevel.h"
#include "view/PanelPopTheme.h"
#include "view/PanelPopViewStep.h"
#include "view/TextBase.h"
#include "view/TubeObj.h"

using namespace flasko;

namespace {

// Starts the same level with ShowAllEntries off and on and compares what the game screen, the
// settings dialog and the board then show. Each test stores its profile choices first, then calls
// Relaunch, and only after that looks at nodes and sprite names, because the screen under test is
// the one that launch brings up. Taps are followed by Settle before the opened panel is looked
// for. Visibility, background and glass are read through small static helpers, and the last two
// need a running level.
class AllEntriesTest : public test::SettingsFixture {
protected:
    // The game booted again at the same level with the setting as asked.
    void Relaunch(bool showAll) {
        // The static Set is used here because a ScopedShowAllEntries object would put the old
        // value back as soon as Relaunch returned. It comes before PlayLevel so that the level
        // starts under the new value.
        test::ScopedShowAllEntries::Set(showAll);
        PlayLevel(kLevel);
        audio.played.clear();
    }
    // A null node counts as not shown, and so does an active node under an inactive parent.
    static bool Shown(const Node* node) { return node && node->ActiveInHierarchy(); }
    static std::string Background() { return Screen()->Base->ImgBaseBg->GetComponent<Image>()->Sprite(); }
    static std::string Glass() {
        Node* tube = Canvas::Instance().Root().FindDeep("Tube0");
        return tube->FindDeep("ImgTubeImg")->GetComponent<Image>()->Sprite();
    }
    // The game screen is left open, since a test may go on from it after the dialogs are gone.
    static void CloseDialogs() {
        for (Panel* p : PanelManager::Instance().OpenPanels())
            if (p != Screen()) PanelManager::Instance().Close(p, true);
    }
};

TEST_F(AllEntriesTest, OffTheScreensAreThePhoneBuildsAndTheLookIsFixed) {
    StatusManager::SetCurrentBgIndex(1);
    StatusManager::SetUnlockTubeList(std::vector<bool>(15, true));
    Relaunch(false);
    PanelGame& screen = *Screen();
    EXPECT_FALSE(Shown(screen.BtnTheme));
    EXPECT_FALSE(Shown(screen.BtnViewStep->GetNode()));
    // The expected look matches neither the stored choice, background 1, nor a fresh profile's
    // background 0 and tube 0, so a board that read the profile would fail here.
    EXPECT_EQ(Background(), "img_bg_2");
    EXPECT_EQ(Glass(), "img_tube_1");
    PanelPopSetting* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(Shown(settings->CellLevel->GetNode()));
    EXPECT_FALSE(Shown(settings->CellTheme->GetNode()));
    for (CellSettingContent* cell : {settings->CellFeedBack.Get(), settings->CellRate.Get(),
                                     settings->CellTransfer.Get(), settings->CellShareApp.Get()})
        EXPECT_FALSE(Shown(cell->GetNode())) << cell->GetNode()->Name();
}

TEST_F(AllEntriesTest, OnTheEntriesShowAndOpenTheirScreens) {
    Relaunch(true);
    PanelGame& screen = *Screen();
    ASSERT_TRUE(Shown(screen.BtnTheme));
    ASSERT_TRUE(Shown(screen.BtnViewStep->GetNode()));
    // Four buttons in the bar, side by side.
    float lastX = -1e9f;
    for (BtnCommon* b :
         {screen.BtnReplay.Get(), screen.BtnUndo.Get(), screen.BtnViewStep.Get(), screen.BtnAddTube.Get()}) {
        const Rect r = b->GetNode()->WorldBounds();
        // lastX holds the right edge of the button before, so each button must start beyond it;
        // the very low first value lets the first button pass.
        EXPECT_GT(r.x, lastX) << b->GetNode()->Name();
        lastX = r.x + r.w;
    }
    // Canvas positions are centred, so 540 is the right edge of the 1080 wide reference screen.
    EXPECT_LE(lastX, 540);

    Tap(*screen.BtnTheme);
    Settle();
    EXPECT_TRUE(PanelManager::Instance().IsOpen<PanelPopTheme>());
    EXPECT_EQ(Clicks(), 1u);
    // The coin counter stands over the theme button meanwhile: the button steps back.
    const CanvasGroup* themeGroup = screen.BtnTheme->GetComponent<CanvasGroup>();
    ASSERT_NE(themeGroup, nullptr);
    EXPECT_EQ(themeGroup->Alpha(), 0.0f);
    // An alpha of 0 only hides the button, so its readiness for input is checked separately.
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(screen.BtnTheme));
    PanelManager::Instance().Find<PanelPopTheme>()->Close();
    Settle();
    EXPECT_EQ(themeGroup->Alpha(), 1.0f);
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(screen.BtnTheme));

    Tap(screen.BtnViewStep.Get());
    Settle();
    EXPECT_TRUE(PanelManager::Instance().IsOpen<PanelPopViewStep>());
    CloseDialogs();
    Step();

    PanelPopSetting* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(Shown(settings->CellLevel->GetNode()));
    ASSERT_TRUE(Shown(settings->CellTheme->GetNode()));
    EXPECT_EQ(settings->CellLevel->TextTitle->GetText(), "Level");
    EXPECT_EQ(settings->CellTheme->TextTitle->GetText(), "Themes");
    // The rows stack under the header without overlapping, and the card still fits the screen.
    const Rect theme = settings->CellTheme->GetNode()->WorldBounds();
    // With y pointing up, the theme row's top may pass the level row's bottom by less than 1 unit:
    // a bottom at 100 allows a top of 100.5 but not 101.
    EXPECT_LT(theme.y + theme.h, settings->CellLevel->GetNode()->WorldBounds().y + 1);
    EXPECT_LE(settings->ImgGameLogo->WorldBounds().y + settings->ImgGameLogo->WorldBounds().h, 960);
    Tap(settings->CellLevel.Get());
    Settle();
    EXPECT_TRUE(PanelManager::Instance().IsOpen<PanelPopLevel>());
    // Only the level select is closed; the settings dialog must stay, as its theme row is tapped
    // next.
    PanelManager::Instance().Close<PanelPopLevel>(true);
    Step();
    Tap(settings->CellTheme.Get());
    Settle();
    EXPECT_TRUE(PanelManager::Instance().IsOpen<PanelPopTheme>());
}

TEST_F(AllEntriesTest, OnTheBoardDrawsTheChosenSkinsAndRedrawsWhenTheThemeScreenCloses) {
    StatusManager::SetUnlockTubeList(std::vector<bool>(15, true));
    StatusManager::SetUnlockBgList(std::vector<bool>(24, true));
    Relaunch(true);
    EXPECT_EQ(Background(), "img_bg_0");  // a fresh profile's choices
    EXPECT_EQ(Glass(), "img_tube_0");

    PanelPopTheme* theme = PanelManager::Instance().Open<PanelPopTheme>(PanelLayer::PopUp);
    Settle();
    theme->OnCellClick(ThemeManager::Type::Tube, 6);
    theme->OnTabClick(1);
    theme->OnCellClick(ThemeManager::Type::Bg, 17);
    EXPECT_EQ(Background(), "img_bg_0") << "the board waits for the screen to close";
    theme->Close();
    Settle();
    // No Relaunch comes between, so the new sprites can only come from the redraw on closing.
    EXPECT_EQ(Background(), "img_bg_17");
    EXPECT_EQ(Glass(), "img_tube_6");
}

TEST_F(AllEntriesTest, TheDeveloperToolsOpenBothScreensEitherWay) {
    for (bool showAll : {false, true}) {
        SCOPED_TRACE(showAll);
        Relaunch(showAll);
        // Switched on before the dialog is opened, and off again at the end of the round so that
        // the next launch starts without it.
        GStaticDefine::SetDeveloperMode(true);
        PanelPopSetting* settings = OpenSettings();
        ASSERT_NE(settings, nullptr);
        const Rect card = settings->PopRoot->WorldBounds();
        const Rect logo = settings->ImgGameLogo->WorldBounds();
        EXPECT_GE(card.y, -960) << "the card fits the screen";
        EXPECT_LE(logo.y + logo.h, 960) << "and the logo above it";
        EXPECT_GT(settings->BtnCheatTheme->GetNode()->WorldBounds().y, card.y);
        // The tools' buttons stand in for the rows.
        EXPECT_FALSE(Shown(settings->CellLevel->GetNode()));
        EXPECT_FALSE(Shown(settings->CellTheme->GetNode()));
        Tap(settings->BtnCheatLevelSelect.Get());
        Settle();
        EXPECT_TRUE(PanelManager::Instance().IsOpen<PanelPopLevel>());
        PanelManager::Instance().Close<PanelPopLevel>(true);
        Step();
        Tap(settings->BtnCheatTheme.Get());
        Settle();
        EXPECT_TRUE(PanelManager::Instance().IsOpen<PanelPopTheme>());
        CloseDialogs();
        Step();
        GStaticDefine::SetDeveloperMode(false);
    }
}

}  // namespace
