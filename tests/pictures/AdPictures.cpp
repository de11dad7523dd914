// Renders the desktop's house ads over the running game offscreen into "ad_pictures/" in the
// working folder, for a person to look at: the banner under a board, an interstitial before and
// after its close button appears, a rewarded video mid-countdown and at its end, the MREC, the
// open-app ad and the consent form. It checks what a picture makes checkable: the banner fills the
// band the game screen keeps for it and covers no tube, and every sprite of the ads is packaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ads/AdManager.h"
#include "control/GameEvents.h"
#include "engine/EventBus.h"
#include "engine/RenderDevice.h"
#include "platform/zyad/HouseAdArt.h"
#include "platform/zyad/HouseAdInline.h"
#include "profile/BrioManager.h"
#include "support/GameBootFixture.h"
#include "support/HeadlessDevice.h"
#include "view/PanelBase.h"
#include "view/PanelGame.h"
#include "view/TubeObj.h"

using namespace flasko;

namespace {

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class AdPictures : public test::GameBootFixture {
protected:
    AdPictures() { drawOnlyForScreenshots = true; }
    void PlayLevelWithAds(int levelIndex, const std::string& pluginSettings = "") {
        if (!pluginSettings.empty()) std::ofstream(folder / "ad_plugin.json") << pluginSettings;
        InstallAds();
        StatusManager::SetADSDK_DELAY_TIME(5);
        std::filesystem::create_directories("ad_pictures");
        PlayLevel(levelIndex, true);
        if (HasFatalFailure()) return;
        StepSeconds(8);  // the SDK starts after 5 s, its ads load within 2 s
    }
    void Shot(const std::string& name) { test::Screenshot("ad_pictures/" + name + ".png", kFrame); }
    static Node* OnAdLayer(const std::string& name) {
        return PanelManager::Instance().LayerRoot(PanelLayer::Ad).FindDeep(name);
    }
    void Close() {
        Node* close = nullptr;
        for (Panel* p : PanelManager::Instance().OpenPanels())
            if (p->Layer() == PanelLayer::Ad)
                close = p->GetNode()->FindDeep(std::string(HouseAdArt::CloseButtonName));
        ASSERT_NE(close, nullptr);
        Input::Instance().QueueTap(close->WorldRectCenter());
        Step(3);
    }
};

TEST_F(AdPictures, EveryHouseAdOverTheGame) {
    PlayLevelWithAds(20);
    ASSERT_FALSE(HasFatalFailure());
    AdManager& ads = AdManager::Instance();

    Node* banner = OnAdLayer(std::string(HouseAdBanner::TemplateName));
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->ActiveInHierarchy()) << "the banner shows from the third level";
    const Rect strip = banner->WorldBounds();
    const Rect band = Screen()->Base->ImgBaseBannerLayout->WorldBounds();
    EXPECT_NEAR(strip.y, band.y, 0.5f);
    EXPECT_NEAR(strip.h, band.h, 0.5f);
    EXPECT_GE(strip.w, band.w - 0.5f);
    for (const TubeObj* tube : Game().GetTubeList())
        EXPECT_FALSE(Overlap(tube->GetNode()->WorldBounds(), strip)) << "a tube under the banner";
    Shot("banner_under_board");

    if (App::Instance().Device()) {
        for (std::string_view name : HouseAdArt::All)
            EXPECT_TRUE(App::Instance().Device()->SpriteSize(std::string(name)))
                << name << " is not packaged";
    }

    ASSERT_TRUE(ads.InterstitialLoaded());
    ads.ShowInterstitial(InterstitialType::GameRePlay);
    StepSeconds(1);
    Shot("interstitial_countdown");
    StepSeconds(4.5f);
    Shot("interstitial");
    Close();

    ASSERT_TRUE(ads.RewardedVideoLoaded());
    ads.ShowRewardVideo(RewardedVideoType::Undo, {});
    StepSeconds(6);
    Shot("rewarded_countdown");
    StepSeconds(10);
    Shot("rewarded_end");
    Close();

    StepSeconds(1.5f);
    ASSERT_TRUE(ads.MrecLoaded());
    ads.ShowMrec();
    Step(2);
    Shot("mrec");
    ads.HideMrec();

    BrioManager& open = BrioManager::Instance();
    ASSERT_TRUE(open.openAdIsReady());
    open.openAdShow();
    Step(3);
    Shot("open_app");
    Close();
    EXPECT_FALSE(ads.AddShow());
}

// Where a consent law applies, the game screen's consent check opens the plugin's form at the
// level start; an answer closes it and the game notes that the form was shown.
TEST_F(AdPictures, TheConsentFormWhereTheLawApplies) {
    PlayLevelWithAds(20, R"({"subject_to_gdpr": true})");
    ASSERT_FALSE(HasFatalFailure());
    Node* consent = OnAdLayer("BtnAdConsent");
    ASSERT_NE(consent, nullptr) << "no consent form at the level start";
    EXPECT_TRUE(StatusManager::PopGDPR());
    Shot("consent");
    // The remote configuration's arrival hands the consent manager to the SDK.
    EventBus::Send<GEvent_Firebase_FetchSuccess>();
    StepSeconds(0.3f);
    EXPECT_TRUE(AdManager::Instance().IsConsentInitialized()) << "the consent check answered";
    Input::Instance().QueueTap(consent->WorldRectCenter());
    Step(3);
    EXPECT_EQ(OnAdLayer("BtnAdConsent"), nullptr);
    EXPECT_TRUE(StatusManager::IsShowGdpr());
    EXPECT_EQ(adPlugin->UserConsent(), std::optional<bool>(true));
}

}  // namespace
