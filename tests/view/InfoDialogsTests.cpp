// The rate-us dialog (stars, the submit rule and where a rating leads), the update notice (its
// close button and the back key) and the two consent dialogs, played through the hit test over
// the running game.
#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "engine/Image.h"
#include "view/PanelPopFeedback.h"
#include "view/PanelPopGDPR.h"
#include "view/PanelPopPrivacy.h"
#include "view/PanelPopRate.h"
#include "view/PanelPopUpdate.h"
#include "view/TextBase.h"

using namespace flasko;

namespace {

// Adds ways to open the rate and update dialogs, press back, and read the stars and the store
// calls. Once a dialog has closed, the tests ask PanelManager for it by type instead of using the
// old pointer.
class InfoDialogs : public test::SettingsFixture {
protected:
    PanelPopRate* OpenRate() {
        auto* rate = PanelManager::Instance().Open<PanelPopRate>(PanelLayer::Base);
        Settle();
        return rate;
    }
    static std::vector<Color> StarColors(const PanelPopRate& rate) {
        std::vector<Color> colors;
        for (Button* star : rate.BtnStarList)
            colors.push_back(star->GetNode()->GetComponent<Image>()->GetColor());
        return colors;
    }
    // The first stars on and the rest off: Lit(0) is all grey, Lit(3) has indices 0 to 2 on. The
    // argument must not exceed StarCount, or the loop would write past the vector.
    static std::vector<Color> Lit(int stars) {
        std::vector<Color> colors(PanelPopRate::StarCount, PanelPopRate::StarOff);
        for (int i = 0; i < stars; ++i)
            colors[static_cast<size_t>(i)] = PanelPopRate::StarOn;
        return colors;
    }
    PanelPopUpdate* OpenUpdate(bool canClose) {
        PanelPopUpdateData data;
        data.FirebaseUpdateInfo = {"New levels", canClose, "1.2.0"};
        auto* update = PanelManager::Instance().Open<PanelPopUpdate>(PanelLayer::PopUp, std::move(data));
        Settle();
        return update;
    }
    // The two steps let the queued key be taken up; Settle then gives a dialog that reacts to it
    // time to close, so a check that it is still open means something.
    void Back() {
        Input::Instance().QueueBack();
        Step(2);
        Settle();
    }
    // Counts from the last clearing of plugin->calls, so a test that loops must clear them in each
    // round.
    size_t RateCalls() const {
        const auto methods = plugin->Methods();
        return static_cast<size_t>(std::count(methods.begin(), methods.end(), "RateUs"));
    }
};

}  // namespace

TEST_F(InfoDialogs, TheRateDialogOpensGreyAndCannotBeSubmittedBeforeAStar) {
    PanelPopRate* rate = OpenRate();
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->TextTitle->GetText(), "Rate Us");
    // rfind with position 0 tests for a prefix, so the rest of the text is free to change.
    EXPECT_EQ(rate->TextContent->GetText().rfind("Enjoying the game?", 0), 0u);
    EXPECT_EQ(rate->BtnSubmit->TextTitle()->GetText(), "Submit");
    EXPECT_EQ(StarColors(*rate), Lit(0));
    EXPECT_FALSE(rate->BtnSubmit->IsInteractable());
    // BtnIndex counts from 0, and -1 means that no star is chosen yet.
    EXPECT_EQ(rate->BtnIndex(), -1);

    Tap(rate->BtnSubmit);
    Settle();
    EXPECT_TRUE(PanelManager::Instance().IsOpen<PanelPopRate>());
    EXPECT_FALSE(PanelManager::Instance().IsOpen<PanelPopFeedback>());
    EXPECT_EQ(RateCalls(), 0u);
}

// The order 3, 5, 1, 4 goes both up and down: from 5 to 1, four stars must turn grey again.
TEST_F(InfoDialogs, EachStarLightsItselfAndThoseBeforeIt) {
    PanelPopRate* rate = OpenRate();
    ASSERT_NE(rate, nullptr);
    for (int star : {3, 5, 1, 4}) {
        SCOPED_TRACE(star);
        // Cleared for each star, so the count below belongs to this one tap.
        audio.played.clear();
        Tap(rate->BtnStarList[static_cast<size_t>(star - 1)]);
        EXPECT_EQ(rate->BtnIndex(), star - 1);
        EXPECT_EQ(StarColors(*rate), Lit(star));
        EXPECT_TRUE(rate->BtnSubmit->IsInteractable());
        EXPECT_EQ(Clicks(), 1u);
    }
}

// The threshold lies between 4 and 5: four stars open the form and make no RateUs call, five make
// one call and open no form.
TEST_F(InfoDialogs, FourStarsOrFewerOpenTheFeedbackFormAndFiveTheStore) {
    for (int stars = 1; stars <= PanelPopRate::StarCount; ++stars) {
        SCOPED_TRACE(stars);
        plugin->calls.clear();
        PanelPopRate* rate = OpenRate();
        ASSERT_NE(rate, nullptr);
        Tap(rate->BtnStarList[static_cast<size_t>(stars - 1)]);
        Tap(rate->BtnSubmit);
        Settle();
        EXPECT_FALSE(PanelManager::Instance().IsOpen<PanelPopRate>());
        EXPECT_EQ(PanelManager::Instance().IsOpen<PanelPopFeedback>(), stars < 5);
        EXPECT_EQ(RateCalls(), stars < 5 ? 0u : 1u);
        // Clears the way for the next round's rate dialog. After five stars there is no form to
        // close.
        PanelManager::Instance().Close<PanelPopFeedback>(true);
        Step();
    }
}

TEST_F(InfoDialogs, TheRateDialogsCloseButtonClosesIt) {
    PanelPopRate* rate = OpenRate();
    ASSERT_NE(rate, nullptr);
    audio.played.clear();
    Tap(rate->BtnClose);
    Settle();
    EXPECT_FALSE(PanelManager::Instance().IsOpen<PanelPopRate>());
    EXPECT_EQ(Clicks(), 1u);
    EXPECT_EQ(RateCalls(), 0u);
}

// canClose decides about the close button alone: the back key leaves the dialog open even when it
// is true.
TEST_F(InfoDialogs, AnUpdateThatMayWaitCanBeClosedButNotWithTheBackKey) {
    PanelPopUpdate* update = OpenUpdate(true);
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->TextTitle->GetText(), "Update");
    EXPECT_EQ(update->TextContent->GetText(), "New levels");
    EXPECT_EQ(update->BtnUpdate->TextTitle()->GetText(), "Update");
    EXPECT_TRUE(update->BtnClose->GetNode()->ActiveInHierarchy());
    Back();
    ASSERT_TRUE(PanelManager::Instance().IsOpen<PanelPopUpdate>());
    Tap(update->BtnClose);
    Settle();
    EXPECT_FALSE(PanelManager::Instance().IsOpen<PanelPopUpdate>());
}

TEST_F(InfoDialogs, AForcedUpdateHasNoCloseButtonIgnoresTheBackKeyAndLeadsToTheStore) {
    PanelPopUpdate* update = OpenUpdate(false);
    ASSERT_NE(update, nullptr);
    EXPECT_FALSE(update->BtnClose->GetNode()->ActiveInHierarchy());
    Back();
    Back();
    ASSERT_TRUE(PanelManager::Instance().IsOpen<PanelPopUpdate>());
    Tap(update->BtnUpdate);
    // The whole list is compared, so the two back presses before must not have opened anything
    // either.
    EXPECT_EQ(opened, std::vector<std::string>{GameConfig::URL_Store()});
    Settle();
    EXPECT_TRUE(PanelManager::Instance().IsOpen<PanelPopUpdate>());  // still there on the way back
}

TEST_F(InfoDialogs, AcceptingConsentStoresItAndTellsTheAdsAndAnalytics) {
    // Starts from the opposite value, so finding it true afterwards shows that accepting stored
    // it.
    StatusManager::SetGDPROn(false);
    auto* gdpr = PanelManager::Instance().Open<PanelPopGDPR>(PanelLayer::PopUp);
    Settle();
    ASSERT_NE(gdpr, nullptr);
    EXPECT_FALSE(gdpr->BtnClose->GetNode()->ActiveInHierarchy());
    Back();
    ASSERT_TRUE(PanelManager::Instance().IsOpen<PanelPopGDPR>());  // it must be answered
    Tap(gdpr->BtnAccept);
    Settle();
    EXPECT_TRUE(StatusManager::GDPROn());
    EXPECT_EQ(Events("click_sdk_consent_accept"), 1);
    EXPECT_FALSE(PanelManager::Instance().IsOpen<PanelPopGDPR>());
}

// Consent starts true, so one toggle and a save must leave it false. Going back from the
// preferences keeps the consent dialog open, while saving closes both.
TEST_F(InfoDialogs, TheConsentDialogsMoreLeadsToTheAdPreferencesAndClosesWhenTheyAreSaved) {
    StatusManager::SetGDPROn(true);
    auto* gdpr = PanelManager::Instance().Open<PanelPopGDPR>(PanelLayer::PopUp);
    Settle();
    ASSERT_NE(gdpr, nullptr);
    Tap(gdpr->BtnMore);
    Settle();
    PanelPopPersonalize* prefs = Personalize();
    ASSERT_NE(prefs, nullptr);
    EXPECT_TRUE(prefs->Data().fromGdpr);
    EXPECT_TRUE(PanelManager::Instance().IsOpen<PanelPopGDPR>());

    // Back from the preferences: the consent dialog still waits for its answer.
    Tap(prefs->BtnBack);
    Settle();
    ASSERT_TRUE(PanelManager::Instance().IsOpen<PanelPopGDPR>());

    Tap(gdpr->BtnMore);
    Settle();
    // The first preferences dialog was left with its back button, so the pointer is looked up
    // again instead of reused.
    ASSERT_NE(prefs = Personalize(), nullptr);
    Tap(prefs->BtnToggle);
    Tap(prefs->BtnSave);
    Settle();
    EXPECT_FALSE(StatusManager::GDPROn());
    EXPECT_FALSE(PanelManager::Instance().IsOpen<PanelPopPersonalize>());
    EXPECT_FALSE(PanelManager::Instance().IsOpen<PanelPopGDPR>());
    // An answer given through the preferences is not logged as an acceptance.
    EXPECT_EQ(Events("click_sdk_consent_accept"), 0);
}

TEST_F(InfoDialogs, ThePrivacyNoticeLinksItsPagesAndOkLogsAndCloses) {
    auto* privacy = PanelManager::Instance().Open<PanelPopPrivacy>(PanelLayer::PopUp);
    Settle();
    ASSERT_NE(privacy, nullptr);
    EXPECT_EQ(privacy->TextContent->GetText().rfind("We care about your privacy.", 0), 0u);
    Tap(privacy->BtnTerm);
    Tap(privacy->BtnPrivacy);
    // Both pages open in the order tapped, and the notice stays up behind them, ready for the OK
    // button.
    EXPECT_EQ(opened, (std::vector<std::string>{GameConfig::URL_Terms(), GameConfig::URL_Privacy()}));
    Tap(privacy->BtnOk);
    Settle();
    EXPECT_EQ(Events("privacy_click"), 1);
    EXPECT_FALSE(PanelManager::Instance().IsOpen<PanelPopPrivacy>());
}

TEST_F(InfoDialogs, WithEveryEntryShownTheSettingsOfferFeedbackRatingAndSharing) {
    // A copy of the current settings, so ShowAllEntries is the one field that changes. It is
    // applied before the dialog opens.
    GameConfigSettings s = GameConfig::Settings();
    s.ShowAllEntries = true;
    GameConfig::ApplySettings(s);
    PanelPopSetting* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    const std::pair<CellSettingContent*, const char*> rows[] = {{settings->CellFeedBack, "Feedback"},
                                                                {settings->CellRate, "Rate Us"},
                                                                {settings->CellShareApp, "Share"}};
    for (const auto& [cell, title] : rows) {
        EXPECT_TRUE(cell->GetNode()->ActiveInHierarchy()) << title;
        EXPECT_EQ(cell->TextTitle->GetText(), title);
    }
    // Stacked in order between the switches and the about row.
    const float vibrate = settings->CellVibrate->GetNode()->WorldPosition().y;
    const float share = settings->CellShareApp->GetNode()->WorldPosition().y;
    // A larger world y is higher on the screen.
    EXPECT_GT(vibrate, settings->CellFeedBack->GetNode()->WorldPosition().y);
    EXPECT_GT(share, settings->CellAbout->GetNode()->WorldPosition().y);

    audio.played.clear();
    Tap(settings->CellFeedBack);
    Settle();
    // The settings are still open underneath, so the top panel is not null and equality means the
    // form was found and lies on top.
    EXPECT_EQ(PanelManager::Instance().TopPanel(), PanelManager::Instance().Find<PanelPopFeedback>());
    PanelManager::Instance().Close<PanelPopFeedback>(true);
    Tap(settings->CellRate);
    Settle();
    EXPECT_EQ(PanelManager::Instance().TopPanel(), PanelManager::Instance().Find<PanelPopRate>());
    // Closed so that the settings are on top again for the next tap.
    PanelManager::Instance().Close<PanelPopRate>(true);
    Step();
    plugin->calls.clear();
    Tap(settings->CellShareApp);
    // An ASSERT because the next line reads calls[0], which must exist. The calls were cleared
    // just before, so sharing has to be the one call.
    ASSERT_EQ(plugin->Methods(), std::vector<std::string>{"ShareGame"});
    const auto shared = std::get<std::string>(plugin->calls[0].args.at(0));
    EXPECT_EQ(shared.rfind("I'm sorting colours in Flasko", 0), 0u);
    EXPECT_NE(shared.find(GameConfig::URL_Store()), std::string::npos);
    // One click sound for each of the three rows tapped; closing a dialog from code adds none.
    EXPECT_EQ(Clicks(), 3u);
}
