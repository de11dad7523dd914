// Renders the menu dialogs in the running game offscreen into "menu_pictures/" in the working
// folder, for a person to look at: the ad preferences (a desktop run never reaches them, as no
// consent law applies there), on their own and as the consent dialog's second page; and the menu dialogs in
// every language. The settings and about pictures come from the game itself (README). Checks what a picture
// makes checkable: the card's paper is light and opaque under the text.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/RenderDevice.h"
#include "profile/LanguageManager.h"
#include "support/GameBootFixture.h"
#include "support/GameLanguages.h"
#include "support/HeadlessDevice.h"
#include "view/PanelPopAbout.h"
#include "view/PanelPopPersonalize.h"
#include "view/PanelPopSetting.h"

using namespace flasko;

namespace {

class MenuPictures : public test::GameBootFixture {
protected:
    MenuPictures() { drawOnlyForScreenshots = true; }
    void SetUp() override {
        GameBootFixture::SetUp();
        std::filesystem::create_directories("menu_pictures");
        PlayLevel(11, true);
    }
    void TearDown() override {
        LanguageManager::Instance().SetTestConfig(false, SystemLanguage::English);
        LanguageManager::Instance().Init();
        GameBootFixture::TearDown();
    }
    // Every dialog over the game screen, at once.
    void CloseDialogs() {
        while (PanelManager::Instance().TopPanel() && PanelManager::Instance().TopPanel() != Screen())
            PanelManager::Instance().TopPanel()->Close(true);
        Step();
    }
    std::optional<FrameImage> Shot(const std::string& name) {
        test::Screenshot("menu_pictures/" + name + ".png", kFrame);
        return App::Instance().Device()->CaptureFrame();
    }
};

TEST_F(MenuPictures, TheAdPreferencesOverTheGame) {
    ASSERT_NE(App::Instance().Device(), nullptr) << "no offscreen renderer";
    for (bool fromGdpr : {false, true}) {
        SCOPED_TRACE(fromGdpr);
        PanelPopPersonalizeData data;
        data.fromGdpr = fromGdpr;
        auto* prefs = PanelManager::Instance().Open<PanelPopPersonalize>(PanelLayer::PopUp, std::move(data));
        ASSERT_NE(prefs, nullptr);
        StepSeconds(0.5f);
        const auto frame = Shot(fromGdpr ? "ad_preferences_from_consent" : "ad_preferences");
        ASSERT_TRUE(frame);
        const Color paper = frame->At(frame->width / 2, frame->height / 2);
        EXPECT_GT(paper.r + paper.g + paper.b, 2.4f);
        prefs->Close(true);
        Step();
    }
}

// The menu, the about page and the ad preferences in every language the game ships, to see
// that the longer translations stay inside their rows.
TEST_F(MenuPictures, TheMenuDialogsInEveryLanguage) {
    ASSERT_NE(App::Instance().Device(), nullptr) << "no offscreen renderer";
    for (const auto& [language, code] : test::kGameLanguages) {
        SCOPED_TRACE(code);
        test::UseLanguage(language);
        const std::string suffix = std::string("_") + code;
        auto* settings = PanelManager::Instance().Open<PanelPopSetting>(PanelLayer::PopUp);
        ASSERT_NE(settings, nullptr);
        StepSeconds(0.5f);
        Shot("settings" + suffix);
        PanelManager::Instance().Open<PanelPopAbout>(PanelLayer::PopUp);
        StepSeconds(0.5f);
        Shot("about" + suffix);
        CloseDialogs();
        PanelManager::Instance().Open<PanelPopPersonalize>(PanelLayer::PopUp);
        StepSeconds(0.5f);
        Shot("ad_preferences" + suffix);
        CloseDialogs();
    }
}

}  // namespace
