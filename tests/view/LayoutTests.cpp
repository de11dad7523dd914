// Every screen and dialog in every language, laid out by measure: no text leaves its rect or the
// screen, overlaps another text or sits partly over a picture (tests/support/LayoutCheck.h).
// Every registered template whose root is a dialog is opened, so a dialog registered later is
// checked without being listed here; the game screen is checked in the states that show the most
// text (the two tutorial captions, a four-digit level) and under the coin counter.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <filesystem>
#include <fstream>

#include "ads/AdManager.h"
#include "core/AutoSolveAI.h"
#include "engine/InputField.h"
#include "engine/ResourceLoader.h"
#include "engine/Toggle.h"
#include "platform/zyad/HouseAdArt.h"
#include "platform/zyad/HouseAdInline.h"
#include "profile/BrioManager.h"
#include "profile/CoinManager.h"
#include "profile/GLanguageKey.h"
#include "profile/GameConfig.h"
#include "profile/LanguageManager.h"
#include "support/CompleteScreen.h"
#include "support/GameBootFixture.h"
#include "support/GameLanguages.h"
#include "support/LayoutCheck.h"
#include "support/RegisteredDialogs.h"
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

class LayoutTest : public GameBootFixture {
protected:
    void TearDown() override {
        UseLanguage(SystemLanguage::English, false);
        GameBootFixture::TearDown();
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
    for (const auto& [language, code] : kGameLanguages) {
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
    for (const auto& [language, code] : kGameLanguages) {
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

// The desktop's house ads over the game screen in every language: the banner with the game screen
// and its bottom bar, the MREC, the interstitial counting down and with its close button, the
// rewarded video mid-countdown and at its end, the open-app ad, and the consent form. The ads'
// own texts are the plugin's (English); what lies under the banner and the MREC is the game's.
TEST_F(LayoutTest, TheHouseAdsFitOverTheGameInEveryLanguage) {
    std::ofstream(folder / "ad_plugin.json")
        << R"({"interstitial_close_seconds": 2, "rewarded_seconds": 4, "subject_to_gdpr": true})";
    auto check = [&](const char* code, const char* what, bool withScreen) {
        Node& ads = Layer(PanelLayer::Ad);
        const LayoutReport r = withScreen
                                   ? CheckLayout({&Layer(PanelLayer::Base), &Layer(PanelLayer::NavigationBar),
                                                  &Layer(PanelLayer::Toast), &ads})
                                   : CheckLayout(ads);
        EXPECT_TRUE(r.problems.empty()) << code << " " << what << r.Describe();
        EXPECT_FALSE(r.texts.empty()) << what << " shows no text";
    };
    auto close = [&] {
        Node* button = nullptr;
        for (Panel* p : PanelManager::Instance().OpenPanels())
            if (p->Layer() == PanelLayer::Ad && !p->IsClosing())
                button = p->GetNode()->FindDeep(std::string(HouseAdArt::CloseButtonName));
        ASSERT_NE(button, nullptr);
        Input::Instance().QueueTap(button->WorldRectCenter());
        Step(3);
    };
    for (const auto& [language, code] : kGameLanguages) {
        SCOPED_TRACE(code);
        testLanguage = language;
        InstallAds();
        StatusManager::SetADSDK_DELAY_TIME(5);
        PlayLevel(20);
        ASSERT_FALSE(HasFatalFailure());
        Node& ads = Layer(PanelLayer::Ad);
        // The consent form opens at the first level start where the law applies; it is the
        // plugin's, in one language.
        if (language == kGameLanguages[0].first) {
            Node* consent = ads.FindDeep("BtnAdConsent");
            ASSERT_NE(consent, nullptr) << "the consent form";
            check(code, "the consent form", false);
            Input::Instance().QueueTap(consent->WorldRectCenter());
        }
        StepSeconds(8);  // the SDK starts after 5 s, its ads load within 2 s

        AdManager& manager = AdManager::Instance();
        const Node* banner = ads.FindDeep(std::string(HouseAdBanner::TemplateName));
        ASSERT_TRUE(banner && banner->ActiveInHierarchy()) << "the banner";
        check(code, "the banner under the board", true);

        ASSERT_TRUE(manager.InterstitialLoaded());
        manager.ShowInterstitial(InterstitialType::GameRePlay);
        StepSeconds(1);
        check(code, "the interstitial counting down", false);
        StepSeconds(1.5f);
        check(code, "the interstitial with its close button", false);
        close();

        ASSERT_TRUE(manager.RewardedVideoLoaded());
        manager.ShowRewardVideo(RewardedVideoType::Undo, {});
        StepSeconds(2);
        check(code, "the rewarded video mid-countdown", false);
        StepSeconds(2.5f);
        check(code, "the rewarded video at its end", false);
        close();

        StepSeconds(1.5f);
        ASSERT_TRUE(manager.MrecLoaded());
        manager.ShowMrec();
        Step(2);
        // The card lies over the game's bottom bar by design: its own layout is what is checked.
        check(code, "the MREC", false);
        manager.HideMrec();

        // The open-app ad is asked for 0.1 s of wall clock after the SDK's start.
        ASSERT_TRUE(StepUntil([] { return BrioManager::Instance().openAdIsReady(); }));
        BrioManager::Instance().openAdShow();
        Step(3);
        check(code, "the open-app ad", false);
        close();
        Step();

        // The undo video in the bottom bar once the level's undos are used up.
        const auto moves = AutoSolveAI::SolveList(Game().GetNowLevelList(), 0, 500);
        ASSERT_TRUE(moves && !moves->empty());
        while (StatusManager::UndoCount() > 0) {
            TapTube((*moves)[0][0]);
            TapTube((*moves)[0][1]);
            StepSeconds(1.5f);
            Input::Instance().QueueTap(Screen()->BtnUndo->GetNode()->WorldRectCenter());
            StepSeconds(1.5f);
        }
        ASSERT_TRUE(Screen()->BtnUndoRV->GetNode()->ActiveInHierarchy());
        check(code, "the undo video in the bottom bar", true);

        // The complete screen with its gift box beside the small next button.
        Game().DoWin(0);
        ASSERT_TRUE(WaitForNextButton([this] { Step(); }));
        ASSERT_TRUE(CompleteScreen()->BtnRv->GetNode()->ActiveInHierarchy()) << "the gift box";
        const LayoutReport complete = CheckLayout(*CompleteScreen()->GetNode());
        EXPECT_TRUE(complete.problems.empty())
            << code << " the complete screen's gift box" << complete.Describe();
    }
}

// The feedback form's two refusals in red (the registered-dialog check sees only its yellow
// subtitle), with a long text typed and an address in its field.
TEST_F(LayoutTest, TheFeedbackFormsRefusalsFitInEveryLanguage) {
    PlayLevel(5);
    for (const auto& [language, code] : kGameLanguages) {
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
    for (const auto& [language, code] : kGameLanguages) {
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
    for (const auto& [language, code] : kGameLanguages) {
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
