// Every screen and dialog in every language, laid out by measure: no text leaves its rect or the
// screen, overlaps another text or sits partly over a picture (tests/support/LayoutCheck.h).
// Every registered template whose root is a dialog is opened, so a dialog registered later is
// checked without being listed here; the game screen is checked in the states that show the most
// text (the two tutorial captions, a four-digit level) and under the coin counter.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/InputField.h"
#include "engine/ResourceLoader.h"
#include "engine/Toggle.h"
#include "profile/CoinManager.h"
#include "profile/GLanguageKey.h"
#include "profile/GameConfig.h"
#include "profile/LanguageManager.h"
#include "support/GameBootFixture.h"
#include "support/LayoutCheck.h"
#include "view/CellFeedback.h"
#include "view/CellSettingContent.h"
#include "view/PanelPopFeedback.h"
#include "view/PanelPopSetting.h"
#include "view/ScreenTemplates.h"
#include "view/TextBase.h"
#include "view/ToastManager.h"
#include "view/TubeObj.h"

namespace flasko::test {
namespace {

const std::pair<SystemLanguage, const char*> kLanguages[] = {
    {SystemLanguage::English, "en"},    {SystemLanguage::ChineseSimplified, "cn"},
    {SystemLanguage::Portuguese, "pt"}, {SystemLanguage::French, "fr"},
    {SystemLanguage::German, "de"},     {SystemLanguage::Spanish, "sp"},
    {SystemLanguage::Russian, "ru"},    {SystemLanguage::Japanese, "jp"},
};

std::vector<std::string> RegisteredDialogs() {
    ScreenTemplates::Register();
    std::vector<std::string> dialogs;
    for (const std::string& name : ResourceLoader::Instance().Names()) {
        if (name.rfind("PanelPop", 0) == 0 && ResourceLoader::Instance().Template(name).GetComponent<Panel>())
            dialogs.push_back(name);
    }
    ResourceLoader::Instance().Clear();
    return dialogs;
}

class LayoutTest : public GameBootFixture {
protected:
    void TearDown() override {
        UseLanguage(SystemLanguage::English, false);
        GameBootFixture::TearDown();
    }
    static void UseLanguage(SystemLanguage language, bool test = true) {
        LanguageManager::Instance().SetTestConfig(test, language);
        LanguageManager::Instance().Init();
    }
    static Node& Layer(PanelLayer layer) { return PanelManager::Instance().LayerRoot(layer); }
    // The game screen with what lies over it outside the dialogs: the coin counter and the toast.
    static LayoutReport CheckScreen() {
        return CheckLayout(
            {&Layer(PanelLayer::Base), &Layer(PanelLayer::NavigationBar), &Layer(PanelLayer::Toast)});
    }
    void CloseDialogs() {
        while (PanelManager::Instance().TopPanel() && PanelManager::Instance().TopPanel() != Screen())
            PanelManager::Instance().TopPanel()->Close(true);
        Step();
    }
};

class DialogLayout : public LayoutTest, public ::testing::WithParamInterface<std::string> {};

// A dialog is looked at as its pop-in ends and again once its opening animations are over (the
// complete screen's button row and counter come late), in each language.
TEST_P(DialogLayout, EveryTextFitsInEveryLanguage) {
    const std::string& name = GetParam();
    PlayLevel(999);
    for (const auto& [language, code] : kLanguages) {
        SCOPED_TRACE(code);
        UseLanguage(language);
        Panel* panel = PanelManager::Instance().Open(name, PanelLayer::PopUp);
        ASSERT_NE(panel, nullptr);
        const NodeHandle handle = panel->GetNode()->Handle();
        for (float wait : {0.6f, 3.0f}) {
            StepSeconds(wait);
            if (!handle.Get()) break;  // it closed itself
            const LayoutReport dialog = CheckLayout(*handle.Get());
            EXPECT_TRUE(dialog.problems.empty()) << code << " " << name << dialog.Describe();
            EXPECT_FALSE(dialog.texts.empty()) << name << " shows no text";
            const LayoutReport under = CheckScreen();
            EXPECT_TRUE(under.problems.empty()) << code << " the screen under " << name << under.Describe();
        }
        CloseDialogs();
    }
}

INSTANTIATE_TEST_SUITE_P(Registered, DialogLayout, ::testing::ValuesIn(RegisteredDialogs()),
                         [](const ::testing::TestParamInfo<std::string>& tested) { return tested.param; });

// The game screen: the first level's caption (the hand over the second tube), the second level's
// caption over the targets, and a four-digit level number with the whole bottom bar.
TEST_F(LayoutTest, TheGameScreenFitsInEveryLanguage) {
    for (const auto& [language, code] : kLanguages) {
        testLanguage = language;
        for (int level : {0, 1, 999}) {
            PlayLevel(level);
            StepSeconds(1);
            const LayoutReport r = CheckScreen();
            EXPECT_TRUE(r.problems.empty()) << code << " level " << level + 1 << r.Describe();
            EXPECT_GE(r.texts.size(), level == 999 ? 4u : 2u) << code << " level " << level + 1;
            if (level == 1) {
                // A lifted tube shows the marks over the others, under the second level's caption.
                TapTube(0);
                StepSeconds(0.5f);
                const LayoutReport lifted = CheckScreen();
                EXPECT_TRUE(lifted.problems.empty())
                    << code << " level 2, a tube lifted" << lifted.Describe();
                EXPECT_GT(lifted.pictures.size(), r.pictures.size()) << "the marks show";
            }
        }
    }
}

// The glass of every tube, on boards of every width up to the widest rows, keeps at least 48
// units (pixels at the reference size) from the screen's sides.
TEST_F(LayoutTest, EveryBoardKeepsClearOfTheScreensEdges) {
    constexpr float kEdge = 48;
    for (int level : {0, 4, 60, 300, 602, 1200, 1999}) {
        PlayLevel(level);
        const float half = Canvas::Instance().Size().x / 2;
        int tubes = 0;
        for (const TubeObj* tube : Screen()->LstTube()) {
            const Node* glass = tube->GetNode()->FindDeep("ImgTubeImg");
            if (!glass || !glass->ActiveInHierarchy()) continue;
            ++tubes;
            // The glass sprite is 200 wide with its rim from 24 to 176.
            Rect rim = glass->LocalRect();
            rim.x += rim.w * 24 / 200;
            rim.w *= 152.0f / 200;
            const Extent e = TransformedExtent(glass->WorldMatrix(), rim);
            EXPECT_GE(e.min.x, -half + kEdge) << "level " << level + 1 << " " << glass->Path();
            EXPECT_LE(e.max.x, half - kEdge) << "level " << level + 1 << " " << glass->Path();
        }
        EXPECT_GT(tubes, 1) << "level " << level + 1;
    }
}

// The feedback form's two refusals in red (the registered-dialog check sees only its yellow
// subtitle), with a long text typed and an address in its field.
TEST_F(LayoutTest, TheFeedbackFormsRefusalsFitInEveryLanguage) {
    PlayLevel(5);
    for (const auto& [language, code] : kLanguages) {
        UseLanguage(language);
        auto* form = PanelManager::Instance().Open<PanelPopFeedback>(PanelLayer::PopUp);
        ASSERT_NE(form, nullptr);
        StepSeconds(0.6f);
        form->OnSubmitClick();
        StepSeconds(1.2f);  // the shake has ended
        const LayoutReport noTopic = CheckLayout(*form->GetNode());
        EXPECT_TRUE(noTopic.problems.empty()) << code << " no topic" << noTopic.Describe();

        form->CellFeedbackList[3]->ToggleCheck->SetIsOn(true);
        form->InputContent->SetText(
            "The level 12 pour does not start when I tap quickly. It worked in the last version. "
            "Otherwise a lovely game, thank you! Could the next update bring a darker theme?");
        form->InputEmail->SetText("player.one@example");
        form->OnSubmitClick();
        StepSeconds(1.2f);
        ASSERT_FALSE(form->IsSending()) << code;
        ASSERT_EQ(form->TextMessage->GetText(),
                  LanguageManager::Instance().GetText(GLanguageKey::feedback_message_email))
            << code;
        const LayoutReport badEmail = CheckLayout(*form->GetNode());
        EXPECT_TRUE(badEmail.problems.empty()) << code << " bad address" << badEmail.Describe();
        CloseDialogs();
    }
}

// The settings with every entry shown, as the desktop game has them (the registered-dialog check
// opens them with the network and theme rows hidden).
TEST_F(LayoutTest, TheSettingsWithEveryEntryFitInEveryLanguage) {
    struct Restore {
        GameConfigSettings before = GameConfig::Settings();
        ~Restore() { GameConfig::ApplySettings(before); }
    } restore;
    GameConfigSettings all = restore.before;
    all.ShowAllEntries = true;
    GameConfig::ApplySettings(all);
    PlayLevel(5);
    for (const auto& [language, code] : kLanguages) {
        UseLanguage(language);
        auto* settings = PanelManager::Instance().Open<PanelPopSetting>(PanelLayer::PopUp);
        ASSERT_NE(settings, nullptr);
        StepSeconds(0.6f);
        ASSERT_TRUE(settings->CellRate->GetNode()->ActiveInHierarchy()) << code;
        const LayoutReport r = CheckLayout(*settings->GetNode());
        EXPECT_TRUE(r.problems.empty()) << code << r.Describe();
        CloseDialogs();
    }
}

// The toast with the longest of its messages.
TEST_F(LayoutTest, TheToastFitsInEveryLanguage) {
    PlayLevel(5);
    for (const auto& [language, code] : kLanguages) {
        UseLanguage(language);
        for (std::string_view key : {GLanguageKey::toast_no_undo_step, GLanguageKey::toast_feedback_fail,
                                     GLanguageKey::toast_no_coin, GLanguageKey::toast_level_page_unlock}) {
            ToastManager::Instance().ShowToast(key);
            Step();
            const LayoutReport r = CheckLayout(Layer(PanelLayer::Toast));
            EXPECT_TRUE(r.problems.empty()) << code << " " << key << r.Describe();
        }
    }
}

}  // namespace
}  // namespace flasko::test
