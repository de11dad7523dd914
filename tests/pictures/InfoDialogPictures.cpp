// Renders the rating, feedback, update and consent dialogs over the running game offscreen into
// "info_pictures/" in the working folder, for a person to look at: the rate dialog before and
// after a rating, the feedback form empty, filled in and with each of its refusals, the update
// notice that can be closed and the forced one, the two consent dialogs; the longest translations
// of each (Russian, French, German) beside the English ones.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Button.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/Toggle.h"
#include "profile/LanguageManager.h"
#include "support/GameBootFixture.h"
#include "support/GameLanguages.h"
#include "support/HeadlessDevice.h"
#include "view/BtnCommon.h"
#include "view/CellFeedback.h"
#include "view/PanelPopFeedback.h"
#include "view/PanelPopGDPR.h"
#include "view/PanelPopPrivacy.h"
#include "view/PanelPopRate.h"
#include "view/PanelPopUpdate.h"

using namespace flasko;

namespace {

class InfoDialogPictures : public test::GameBootFixture {
protected:
    InfoDialogPictures() { drawOnlyForScreenshots = true; }
    void SetUp() override {
        GameBootFixture::SetUp();
        std::filesystem::create_directories("info_pictures");
        PlayLevel(11, true);
    }
    void TearDown() override {
        LanguageManager::Instance().SetTestConfig(false, SystemLanguage::English);
        LanguageManager::Instance().Init();
        GameBootFixture::TearDown();
    }
    void CloseDialogs() {
        while (PanelManager::Instance().TopPanel() && PanelManager::Instance().TopPanel() != Screen())
            PanelManager::Instance().TopPanel()->Close(true);
        Step();
    }
    void Shot(const std::string& name) { test::Screenshot("info_pictures/" + name + ".png", kFrame); }
    void Tap(const Node& node) {
        Input::Instance().QueueTap(node.WorldRectCenter());
        Step(2);
    }
    void Type(const InputField& field, const std::string& text) {
        Tap(*field.GetNode());
        Input::Instance().QueueText(text);
        Step();
    }
};

// Latin and Cyrillic, the longest words among them: enough to look at each dialog's fit.
const std::pair<SystemLanguage, const char*> kLanguages[] = {
    {SystemLanguage::English, "en"},
    {SystemLanguage::Russian, "ru"},
    {SystemLanguage::French, "fr"},
    {SystemLanguage::German, "de"},
};

}  // namespace

TEST_F(InfoDialogPictures, TheRateDialogBeforeAndAfterARating) {
    ASSERT_NE(App::Instance().Device(), nullptr) << "no offscreen renderer";
    for (const auto& [language, code] : kLanguages) {
        test::UseLanguage(language);
        auto* rate = PanelManager::Instance().Open<PanelPopRate>(PanelLayer::Base);
        ASSERT_NE(rate, nullptr);
        StepSeconds(0.5f);
        Shot(std::string("rate_") + code);
        Tap(*rate->BtnStarList[3]->GetNode());
        StepSeconds(0.2f);
        Shot(std::string("rate_four_stars_") + code);
        CloseDialogs();
    }
}

TEST_F(InfoDialogPictures, TheFeedbackFormEmptyFilledAndRefused) {
    ASSERT_NE(App::Instance().Device(), nullptr) << "no offscreen renderer";
    for (const auto& [language, code] : kLanguages) {
        test::UseLanguage(language);
        const std::string suffix = std::string("_") + code;
        auto* form = PanelManager::Instance().Open<PanelPopFeedback>(PanelLayer::PopUp);
        ASSERT_NE(form, nullptr);
        StepSeconds(0.5f);
        Shot("feedback" + suffix);

        Tap(*form->BtnSubmit->GetNode());
        StepSeconds(0.3f);  // mid-shake
        Shot("feedback_no_topic" + suffix);

        Tap(*form->CellFeedbackList[0]->GetNode());
        Tap(*form->CellFeedbackList[2]->GetNode());
        Type(*form->InputContent,
             "The level 12 pour does not start when I tap quickly. It worked in the last version.\n"
             "Otherwise a lovely game, thank you!");
        Type(*form->InputEmail, "player.one@example.org");
        Shot("feedback_filled" + suffix);

        // The refusal would outlive a corrected address (only a topic change hides it), so the
        // filled-in picture comes first.
        Tap(*form->BtnClear->GetNode());
        Type(*form->InputEmail, "player.one@example");
        Tap(*form->BtnSubmit->GetNode());
        StepSeconds(1.2f);  // the shake has ended
        Shot("feedback_bad_email" + suffix);
        CloseDialogs();
    }
}

TEST_F(InfoDialogPictures, TheUpdateNoticeThatCanBeClosedAndTheForcedOne) {
    ASSERT_NE(App::Instance().Device(), nullptr) << "no offscreen renderer";
    for (const auto& [language, code] : kLanguages) {
        test::UseLanguage(language);
        for (bool canClose : {true, false}) {
            PanelPopUpdateData data;
            data.FirebaseUpdateInfo = {"Version 1.2.0 brings 200 new levels and a calmer pour sound.",
                                       canClose, "1.2.0"};
            ASSERT_NE(PanelManager::Instance().Open<PanelPopUpdate>(PanelLayer::PopUp, std::move(data)),
                      nullptr);
            StepSeconds(0.5f);
            Shot(std::string(canClose ? "update_optional_" : "update_forced_") + code);
            CloseDialogs();
        }
    }
}

TEST_F(InfoDialogPictures, TheConsentDialogs) {
    ASSERT_NE(App::Instance().Device(), nullptr) << "no offscreen renderer";
    for (const auto& [language, code] : kLanguages) {
        test::UseLanguage(language);
        ASSERT_NE(PanelManager::Instance().Open<PanelPopGDPR>(PanelLayer::PopUp), nullptr);
        StepSeconds(0.5f);
        Shot(std::string("gdpr_") + code);
        CloseDialogs();
        ASSERT_NE(PanelManager::Instance().Open<PanelPopPrivacy>(PanelLayer::PopUp), nullptr);
        StepSeconds(0.5f);
        Shot(std::string("privacy_") + code);
        CloseDialogs();
    }
}
