#pragma once
// The coin and reward dialogs headless: the widget test's fresh install, the dialogs' templates, a
// stand-in game screen at the bottom, the coin manager with its counter, a fixed seed for the
// coin burst and an interstitial source the test loads.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/Image.h"
#include "engine/PanelManager.h"
#include "profile/CoinManager.h"
#include "profile/CoinObj.h"
#include "profile/PanelPopGetCoin.h"
#include "profile/TemplateManager.h"
#include "support/FakeInterstitials.h"
#include "view/InterstitialAds.h"
#include "view/ScreenTemplates.h"
#include "view/TextBase.h"
#include "view/WidgetFixture.h"

namespace flasko::test {

struct StubScreenData : PanelData {};
// The screen at the bottom of the panel stack, as the game screen is.
class StubScreen : public Clonable<StubScreen, PanelOf<StubScreenData>> {};

class RewardTest : public WidgetTest {
protected:
    static constexpr uint32_t kSeed = 7;

    void SetUp() override {
        WidgetTest::SetUp();
        std::vector<LanguageTemplate> texts;
        for (const auto& row : TemplateManager::Instance().GetLanguageTemplate())
            texts.push_back(row.second);
        LanguageManager::Instance().Init(SystemLanguage::English, texts);
        CoinManager::DestroyInstance();
        InterstitialAds::DestroyInstance();
        interstitials = std::make_shared<FakeInterstitials::State>();
        InterstitialAds::Instance().SetSource(std::make_unique<FakeInterstitials>(interstitials));
        ScreenTemplates::RegisterRewardDialogs();
        PanelManager::Instance().Register<StubScreen>();
        PanelManager::Instance().Open<StubScreen>(PanelLayer::Base);
        CoinManager::Instance().Init();
        PanelPopGetCoin::SetRandomSeed(kSeed);
    }
    void TearDown() override {
        PanelPopGetCoin::SetRandomSeed(std::nullopt);
        CoinManager::DestroyInstance();
        InterstitialAds::DestroyInstance();
        WidgetTest::TearDown();
    }

    static CoinObj& Counter() { return *CoinManager::Instance().Counter(); }
    static bool CounterShown() { return CoinManager::Instance().CounterNode()->ActiveSelf(); }
    static std::string CounterText() { return Counter().TxtCoinCount->GetText(); }
    static PanelPopGetCoin* CoinDialog() { return PanelManager::Instance().Find<PanelPopGetCoin>(); }

    // The analytics events of that name that reached Firebase, oldest first.
    std::vector<std::vector<FirebaseParameter>> Events(const std::string& name) const {
        std::vector<std::vector<FirebaseParameter>> found;
        for (const auto& e : sdk->firebaseEvents) {
            if (e.name == name) found.push_back(e.parameters.value_or(std::vector<FirebaseParameter>{}));
        }
        return found;
    }
    static std::optional<std::string> TextParam(const std::vector<FirebaseParameter>& ps,
                                                const std::string& key) {
        for (const auto& p : ps) {
            if (p.name == key && std::holds_alternative<std::string>(p.value))
                return std::get<std::string>(p.value);
        }
        return std::nullopt;
    }
    static std::optional<int64_t> IntParam(const std::vector<FirebaseParameter>& ps, const std::string& key) {
        for (const auto& p : ps) {
            if (p.name == key && std::holds_alternative<int64_t>(p.value)) return std::get<int64_t>(p.value);
        }
        return std::nullopt;
    }

    std::shared_ptr<FakeInterstitials::State> interstitials;
};

}  // namespace flasko::test
