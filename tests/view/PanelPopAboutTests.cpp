// The about page (its web pages and the developer code) and the ad preferences.
#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "profile/LaunchManager.h"
#include "view/TextBase.h"
#include "view/ToastManager.h"

using namespace flasko;
using Egg = PanelPopAbout::EggCode;

namespace {

// Taps through the about page and the ad preferences and checks what they leave behind: opened
// addresses, the toast, developer mode, the stored consent choice and the reported events. Pages
// are opened by the fixture's helpers or through PanelManager, and Settle runs before the result
// is looked at. Configuration and stored values are static state, so tests that need particular
// ones set them before opening the page. Where a button is hidden or the same input is needed many
// times, the page's handler is called directly instead of tapped.
class PanelPopAboutTest : public test::SettingsFixture {
protected:
    // The taps of a code on the about page's own parts.
    void TapCode(PanelPopAbout& about, const std::vector<int>& code) {
        // Code 0 is a tap on the title, 1 on the icon, and whatever else on the content text, so
        // the code 2, 1, 0 taps content, icon, title.
        for (int c : code) {
            Node* part = c == 0   ? about.TextTitle->GetNode()
                         : c == 1 ? about.ImgIcon
                                  : about.TextContent->GetNode();
            Tap(*part);
        }
    }
    // Returns a copy, so a code read before ApplySettings can still be compared with the one
    // configured later.
    static std::vector<int> Code() {
        const auto& code = GameConfig::DeveloperCode();
        return {code.begin(), code.end()};
    }
    // A toast view that is missing or inactive gives an empty text, so the words of a toast that
    // has already gone are not taken for a new one.
    std::string ToastText() {
        Node* view = ToastManager::Instance().View();
        return view && view->ActiveSelf() ? view->GetComponentInChildren<Text>()->GetText() : "";
    }
};

TEST_F(PanelPopAboutTest, ThePageNamesTheGameAndItsVersion) {
    PanelPopAbout* about = OpenAbout();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->TextTitle->GetText(), "About");
    EXPECT_EQ(about->TextContent->GetText(),
              std::string(LaunchManager::ProductName()) + " v" + LaunchManager::AppVersion());
    EXPECT_EQ(about->TextTerm->GetText(), "Terms of Service");
    EXPECT_EQ(about->TextPrivacy->GetText(), "Privacy Policy");
    // No ad SDK asks for consent here, so there are no privacy settings to show.
    EXPECT_FALSE(about->BtnGDPR->GetNode()->ActiveInHierarchy());
    // Even with the stored flag set, the button must stay hidden. The page is closed and opened
    // again so that it is set up with the flag on, and about has to be assigned anew because the
    // first page has been closed.
    StatusManager::SetIsShowGdpr(true);
    Tap(about->BtnClose);
    Settle();
    ASSERT_NE(about = OpenAbout(), nullptr);
    EXPECT_FALSE(about->BtnGDPR->GetNode()->ActiveInHierarchy());
}

TEST_F(PanelPopAboutTest, TheTermsAndPrivacyRowsOpenTheConfiguredPages) {
    GameConfigSettings s;
    s.WebHost = "https://web.example.test";
    GameConfig::ApplySettings(s);
    PanelPopAbout* about = OpenAbout();
    ASSERT_NE(about, nullptr);
    // Emptied after the page has opened, so that the two clicks counted below are those of the two
    // rows.
    audio.played.clear();
    Tap(about->BtnTerm);
    Tap(about->BtnPrivacy);
    // The comparison includes the order: terms first, then privacy, each as its own path behind
    // the configured host.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://web.example.test/useragreement.html",
                                                "https://web.example.test/privacy.html"}));
    EXPECT_EQ(Clicks(), 2u);
    EXPECT_EQ(About(), about) << "the page stays open";
}

// The host has a file scheme here. The tap still reaches the row, but no address may be handed on
// to be opened.
TEST_F(PanelPopAboutTest, AnAddressThatIsNotAWebPageIsNotOpened) {
    GameConfigSettings s;
    s.WebHost = "file:///etc";
    GameConfig::ApplySettings(s);
    PanelPopAbout* about = OpenAbout();
    ASSERT_NE(about, nullptr);
    Tap(about->BtnPrivacy);
    EXPECT_TRUE(opened.empty());
}

TEST_F(PanelPopAboutTest, PrivacySettingsOpenTheAdPreferencesWhereNoSdkFormApplies) {
    PanelPopAbout* about = OpenAbout();
    ASSERT_NE(about, nullptr);
    // The handler is called directly because the button is hidden, as the first test shows, and a
    // tap needs a visible node.
    about->OnBtnGDPRClick();
    PanelPopPersonalize* prefs = Personalize();
    ASSERT_NE(prefs, nullptr);
    // With fromGdpr false the preferences count as opened by the player, which decides both their
    // back button and whether saving reports an event.
    EXPECT_FALSE(prefs->Data().fromGdpr);
    EXPECT_EQ(PanelManager::Instance().TopPanel(), prefs);
}

TEST_F(PanelPopAboutTest, TheDeveloperCodeTurnsDeveloperModeOnForTheMenu) {
    // Switched off first, otherwise the check for an enabled log would prove nothing about the
    // code.
    Log::SetEnabled(false);
    PanelPopAbout* about = OpenAbout();
    ASSERT_NE(about, nullptr);
    audio.played.clear();
    TapCode(*about, Code());
    EXPECT_TRUE(GStaticDefine::DeveloperMode());
    EXPECT_TRUE(Log::IsEnabled()) << "the debug log comes on with it";
    EXPECT_EQ(ToastText(), PanelPopAbout::DeveloperModeToast);
    EXPECT_EQ(Clicks(), 0u) << "the code taps are silent";

    // Back in the menu the tools are there at once, and in every menu after.
    Tap(about->BtnClose);
    Settle();
    ASSERT_NE(Settings(), nullptr);
    EXPECT_TRUE(Settings()->DeveloperGroup->ActiveInHierarchy());
    // Closing the menu and opening it again shows that the tools come from the stored mode and not
    // from a change made to the one open menu.
    Tap(Settings()->BtnClose);
    Settle();
    ASSERT_NE(OpenSettings(), nullptr);
    EXPECT_TRUE(Settings()->DeveloperGroup->ActiveInHierarchy());
}

TEST_F(PanelPopAboutTest, AWrongTapEmptiesTheInputAndTheCodeMustStartAgain) {
    const std::vector<int> code = Code();
    PanelPopAbout* about = OpenAbout();
    ASSERT_NE(about, nullptr);
    // The wrong tap comes first, fourth and last. For the fourth, three right taps bring the input
    // to size 3 and the wrong one brings it back to 0.
    for (size_t wrongAt : {size_t{0}, size_t{3}, code.size() - 1}) {
        SCOPED_TRACE(wrongAt);
        for (size_t i = 0; i < wrongAt; ++i)
            about->OnEggCode(static_cast<Egg>(code[i]));
        EXPECT_EQ(about->EggCodeInput().size(), wrongAt);
        // Adding one modulo 3 gives another valid code that is sure to be wrong: 0 becomes 1, and
        // 2 becomes 0. The input must be empty afterwards, so a wrong tap is not kept as the start
        // of a new try either.
        about->OnEggCode(static_cast<Egg>((code[wrongAt] + 1) % 3));
        EXPECT_TRUE(about->EggCodeInput().empty());
        EXPECT_FALSE(GStaticDefine::DeveloperMode());
    }
    // From the emptied input the whole code works.
    for (int c : code)
        about->OnEggCode(static_cast<Egg>(c));
    EXPECT_TRUE(GStaticDefine::DeveloperMode());
}

TEST_F(PanelPopAboutTest, TheCodeComesFromTheSettings) {
    // Must be read before ApplySettings, which replaces the code that Code() returns.
    const std::vector<int> builtIn = Code();
    const std::vector<int> configured = {2, 1, 0, 2, 1, 0, 2, 2};
    GameConfigSettings s;
    // The copy writes over existing elements and does not make room, so the settings' code must
    // hold at least these eight.
    std::copy(configured.begin(), configured.end(), s.DeveloperCode.begin());
    GameConfig::ApplySettings(s);

    PanelPopAbout* about = OpenAbout();
    ASSERT_NE(about, nullptr);
    // Entering the former code in full must do nothing once another one is configured.
    for (int c : builtIn)
        about->OnEggCode(static_cast<Egg>(c));
    EXPECT_FALSE(GStaticDefine::DeveloperMode());
    Tap(about->BtnClose);
    Settle();

    // Each opening starts with an empty input.
    Tap(Settings()->CellAbout);
    ASSERT_NE(about = About(), nullptr);
    EXPECT_TRUE(about->EggCodeInput().empty());
    TapCode(*about, configured);
    EXPECT_TRUE(GStaticDefine::DeveloperMode());
}

// --- ad preferences ---

class PanelPopPersonalizeTest : public test::SettingsFixture {
protected:
    // The dialog's callback keeps the pointer, so the counter must live at least until the last
    // save.
    PanelPopPersonalize* Open(bool fromGdpr, int* actions) {
        PanelPopPersonalizeData data;
        data.fromGdpr = fromGdpr;
        data.action = [actions] { ++*actions; };
        auto* prefs = PanelManager::Instance().Open<PanelPopPersonalize>(PanelLayer::PopUp, std::move(data));
        Settle();
        return prefs;
    }
};

TEST_F(PanelPopPersonalizeTest, SavingStoresTheChoiceAndReportsItUnlessTheConsentDialogDoes) {
    struct Case {
        bool fromGdpr;
        bool storedBefore;
        bool flip;
        int accepts, rejects;
    };
    // Rows with fromGdpr expect no event at all. In the others the final choice decides: stored
    // true without a flip reports an accept, stored true with a flip reports a reject.
    const Case cases[] = {
        {false, true, false, 1, 0}, {false, true, true, 0, 1},  {false, false, true, 1, 0},
        {true, true, true, 0, 0},   {true, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "fromGdpr " << c.fromGdpr << " stored " << c.storedBefore << " flip " << c.flip);
        // Cleared and stored anew in each round, before the dialog opens, so that the event counts
        // belong to one case and the toggle starts from that case's value.
        sdk->firebaseEvents.clear();
        StatusManager::SetGDPROn(c.storedBefore);
        int actions = 0;
        PanelPopPersonalize* prefs = Open(c.fromGdpr, &actions);
        ASSERT_NE(prefs, nullptr);
        EXPECT_EQ(Events("show_sdk_consent_option"), 1);
        EXPECT_EQ(prefs->GDPR, c.storedBefore);
        EXPECT_EQ(prefs->BtnToggle->On(), c.storedBefore);
        EXPECT_EQ(prefs->BtnBack->GetNode()->ActiveInHierarchy(), c.fromGdpr);
        if (c.flip) Tap(prefs->BtnToggle);
        // Unequal means exactly one of the two is true: stored true and flipped gives false,
        // stored false and flipped gives true.
        const bool chosen = c.storedBefore != c.flip;
        EXPECT_EQ(prefs->GDPR, chosen);
        EXPECT_EQ(StatusManager::GDPROn(), c.storedBefore) << "nothing is stored before saving";

        Tap(prefs->BtnSave);
        Settle();
        // The dialog has closed, so prefs must not be used from here on.
        EXPECT_EQ(Personalize(), nullptr);
        EXPECT_EQ(StatusManager::GDPROn(), chosen);
        EXPECT_EQ(actions, 1);
        EXPECT_EQ(Events("click_sdk_consent_save_accept"), c.accepts);
        EXPECT_EQ(Events("click_sdk_consent_save_reject"), c.rejects);
    }
}

TEST_F(PanelPopPersonalizeTest, SaveActsOncePerOpening) {
    int actions = 0;
    PanelPopPersonalize* prefs = Open(false, &actions);
    ASSERT_NE(prefs, nullptr);
    // Both calls come before a frame has passed, as with a double press. The second must neither
    // run the callback nor report again.
    prefs->OnBtnSaveClick();
    prefs->OnBtnSaveClick();
    Step(2);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(Events("click_sdk_consent_save_accept"), 1);
}

TEST_F(PanelPopPersonalizeTest, BackLeavesWithoutSaving) {
    StatusManager::SetGDPROn(true);
    int actions = 0;
    // Opened with fromGdpr set, because the back button is shown only then.
    PanelPopPersonalize* prefs = Open(true, &actions);
    ASSERT_NE(prefs, nullptr);
    Tap(prefs->BtnToggle);
    Tap(prefs->BtnBack);
    Settle();
    EXPECT_EQ(Personalize(), nullptr);
    // The toggle had switched the dialog's own value to off; the stored one keeps the true set
    // above, and the callback has not run.
    EXPECT_TRUE(StatusManager::GDPROn());
    EXPECT_EQ(actions, 0);
}

TEST_F(PanelPopPersonalizeTest, TheLinksOpenTheirPages) {
    int actions = 0;
    PanelPopPersonalize* prefs = Open(false, &actions);
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ(prefs->HyperlinkTextContent->GetText(), "Read more in our Privacy Policy.");
    Tap(prefs->HyperlinkTextContent);
    // The terms link is not a member of the dialog, so it is found by its node name under Content.
    Node* terms = prefs->Content->FindDeep("TextTermLink");
    ASSERT_NE(terms, nullptr);
    Tap(*terms);
    EXPECT_EQ(opened, (std::vector<std::string>{GameConfig::URL_Privacy(), GameConfig::URL_Terms()}));
    EXPECT_EQ(Personalize(), prefs);
}

}  // namespace
