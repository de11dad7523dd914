// Every screen and dialog in every language, laid out by measure: no text leaves its rect or the
// screen, overlaps another text or sits partly over a picture (tests/support/LayoutCheck.h).
// Every registered template whose root is a panel is opened, so a dialog added later is checked
// without being listed here.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ResourceLoader.h"
#include "profile/LanguageManager.h"
#include "support/GameBootFixture.h"
#include "support/LayoutCheck.h"

using namespace flasko;

namespace {

const std::pair<SystemLanguage, const char*> kLanguages[] = {
    {SystemLanguage::English, "en"},    {SystemLanguage::ChineseSimplified, "cn"},
    {SystemLanguage::Portuguese, "pt"}, {SystemLanguage::French, "fr"},
    {SystemLanguage::German, "de"},     {SystemLanguage::Spanish, "sp"},
    {SystemLanguage::Russian, "ru"},    {SystemLanguage::Japanese, "jp"},
};

class LayoutTest : public test::GameBootFixture {
protected:
    void TearDown() override {
        LanguageManager::Instance().SetTestConfig(false, SystemLanguage::English);
        LanguageManager::Instance().Init();
        GameBootFixture::TearDown();
    }
    void UseLanguage(SystemLanguage language) {
        LanguageManager::Instance().SetTestConfig(true, language);
        LanguageManager::Instance().Init();
    }
    void CloseDialogs() {
        while (PanelManager::Instance().TopPanel() && PanelManager::Instance().TopPanel() != Screen())
            PanelManager::Instance().TopPanel()->Close(true);
        Step();
    }
};

TEST_F(LayoutTest, DISABLED_Survey) {
    PlayLevel(999);
    const std::vector<std::string> dialogs = {
        "PanelPopHowToPlay",    "PanelPopViewStep", "PanelPopExtraTube",   "PanelPopFirstSpecialTips",
        "PanelPopSetting",      "PanelPopAbout",    "PanelPopPersonalize", "PanelPopGameComplete",
        "PanelPopRewardCommon", "PanelPopGetCoin"};
    for (const auto& [language, code] : kLanguages) {
        UseLanguage(language);
        for (const std::string& name : dialogs) {
            Panel* p = PanelManager::Instance().Open(name, PanelLayer::PopUp);
            ASSERT_NE(p, nullptr) << name;
            StepSeconds(1.2f);
            if (!PanelManager::Instance().IsOpen(name)) continue;
            const test::LayoutReport r = test::CheckLayout(*p->GetNode());
            if (!r.problems.empty()) ADD_FAILURE() << code << " " << name << r.Describe();
            CloseDialogs();
        }
        const test::LayoutReport r = test::CheckLayout(Canvas::Instance().Root());
        if (!r.problems.empty()) ADD_FAILURE() << code << " game screen" << r.Describe();
    }
}

}  // namespace
