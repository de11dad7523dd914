// The hint and help dialogs in the running game: the extra tube for coins or a video, the
// solution offer, the how-to-play guides and the special-levels notice.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Image.h"
#include "profile/CoinManager.h"
#include "profile/ExtraTubeManager.h"
#include "profile/LanguageManager.h"
#include "support/AnalyticsFixture.h"
#include "support/GameBootFixture.h"
#include "view/BreatheAni.h"
#include "view/BtnCommon.h"
#include "view/PanelPopExtraTube.h"
#include "view/PanelPopFirstSpecialTips.h"
#include "view/PanelPopHowToPlay.h"
#include "view/PanelPopViewStep.h"
#include "view/RewardedVideoAds.h"
#include "view/SpriteNames.h"
#include "view/TextBase.h"

using namespace flasko;

namespace {

// A rewarded video that is ready or not, and whose viewer earns the reward or not.
struct FakeVideos {
    // Both switches start true, so a test that leaves them alone gets a ready video that earns its
    // reward.
    bool loaded = true;
    bool reward = true;
    std::vector<RewardedVideoType> shown;
};

// RewardedVideoAds takes over the source itself, so the switches live in a shared struct that the
// test keeps and can flip while a dialog is open.
class FakeVideoSource : public RewardedVideoSource {
public:
    explicit FakeVideoSource(std::shared_ptr<FakeVideos> videos) : _videos(std::move(videos)) {}
    bool RewardedVideoLoaded() override { return _videos->loaded; }
    // The answer comes inside the call, before ShowRewardVideo returns. Tests can therefore check
    // counters and events right after a Click without stepping the game; only what the game itself
    // puts off needs a wait.
    void ShowRewardVideo(RewardedVideoType type, std::function<void(bool)> onReward) override {
        _videos->shown.push_back(type);
        onReward(_videos->reward);
    }

private:
    std::shared_ptr<FakeVideos> _videos;
};

// Boots the game with three recorders attached: sdk for analytics events, videos for the ads asked
// for, and viewings for the solution replays requested. The tests click the dialogs' buttons and
// read the results back from these and from the game's own state.
class HintDialogsTest : public test::GameBootFixture {
protected:
    // The base class boots the game before anything here is replaced. The analytics singletons are
    // reset before the recording SDKs go in.
    void SetUp() override {
        GameBootFixture::SetUp();
        test::ResetAnalyticsSingletons();
        sdk = test::InstallRecordingSdks();
        videos = std::make_shared<FakeVideos>();
        RewardedVideoAds::Instance().SetSource(std::make_unique<FakeVideoSource>(videos));
        // The lambda captures this, so TearDown has to unregister it with the same owner and
        // number before the fixture goes away.
        EventBus::Register<GEvent_Game_View_Step>(
            this, 1, [this](const GEvent_Game_View_Step& e) { viewings.push_back(e.viewAll); });
    }
    // The listener and the fake source go before the base tears the game down; the analytics
    // singletons are reset last.
    void TearDown() override {
        EventBus::UnRegister<GEvent_Game_View_Step>(this, 1);
        RewardedVideoAds::Instance().SetSource(nullptr);
        GameBootFixture::TearDown();
        test::ResetAnalyticsSingletons();
    }
    // Null when nothing is on top and also when the top panel is of another type. After a close,
    // null says that the dialog no longer leads the stack; a caller that needs the dialog must
    // check for null first.
    template <class T>
    static T* Top() {
        return dynamic_cast<T*>(PanelManager::Instance().TopPanel());
    }
    size_t Tubes() const { return Game().GetTubeList().size(); }
    int Events(const std::string& name) const {
        const auto names = sdk->FirebaseNames();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    // The parameters of the latest Firebase event of that name.
    std::vector<FirebaseParameter> Params(const std::string& name) const {
        // Walks back from the newest event. An event logged without parameters gives an empty
        // list; a missing one fails the test but also returns an empty list, so the caller's
        // comparison can still run.
        for (auto it = sdk->firebaseEvents.rbegin(); it != sdk->firebaseEvents.rend(); ++it)
            if (it->name == name) return it->parameters.value_or(std::vector<FirebaseParameter>{});
        ADD_FAILURE() << name << " was not logged";
        return {};
    }
    static std::string Text(std::string_view key) {
        return std::string(LanguageManager::Instance().GetText(key));
    }
    // The newest toast is taken to be the last child of the toast layer. An empty string stands
    // for no toast, a toast without text, or one no longer active in the hierarchy.
    static std::string LastToast() {
        Node& toasts = PanelManager::Instance().LayerRoot(PanelLayer::Toast);
        if (toasts.ChildCount() == 0) return {};
        flasko::Text* text = toasts.Child(toasts.ChildCount() - 1)->GetComponentInChildren<flasko::Text>();
        return text && text->GetNode()->ActiveInHierarchy() ? text->GetText() : std::string();
    }
    // The wait lets the dialog pop in before its buttons are used. The result is null if something
    // else is on top, hence the ASSERT_NE in the callers.
    PanelPopExtraTube* OpenExtraTube() {
        Screen()->BtnAddTube->Click();
        StepSeconds(0.4f);
        return Top<PanelPopExtraTube>();
    }

    std::shared_ptr<test::SdkRecord> sdk;
    std::shared_ptr<FakeVideos> videos;
    std::vector<bool> viewings;
};

// The two cases sit on either side of the price: 500 coins buy the tube and leave 0, while 499 buy
// nothing and stay 499.
TEST_F(HintDialogsTest, TheExtraTubeForCoinsNeedsTheWholePrice) {
    struct Case {
        int coins;
        bool bought;
    };
    for (const Case c : {Case{500, true}, Case{499, false}}) {
        SCOPED_TRACE(c.coins);
        PlayLevel(20);
        StatusManager::SetCoin(c.coins);
        const size_t tubes = Tubes();
        PanelPopExtraTube* dialog = OpenExtraTube();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Events("game_add_tube_click"), 1);
        EXPECT_EQ(dialog->TextTitle->GetText(), Text("extra_tube_title"));
        EXPECT_EQ(dialog->BtnCoin->TextTitle()->GetText(), Text("common_cost") + " 500");
        EXPECT_TRUE(CoinManager::Instance().CounterNode()->ActiveSelf());  // the balance shows over it

        dialog->BtnCoin->Click();
        StepSeconds(0.5f);
        if (c.bought) {
            EXPECT_EQ(StatusManager::Coin(), 0);
            EXPECT_EQ(Events("token_used"), 1);
            EXPECT_EQ(Params("token_used"), (std::vector<FirebaseParameter>{{"way", std::string("addtube")},
                                                                            {"amount", int64_t{500}}}));
            EXPECT_EQ(Tubes(), tubes + 1);
            EXPECT_EQ(StatusManager::AddTubeCount(), 1);
            EXPECT_TRUE(ExtraTubeManager::Instance().ExtraTubeUsed());
            EXPECT_EQ(Top<PanelPopExtraTube>(), nullptr);
            EXPECT_FALSE(CoinManager::Instance().CounterNode()->ActiveSelf());
            EXPECT_FALSE(Screen()->BtnAddTube->IsInteractable());
        } else {
            EXPECT_EQ(LastToast(), Text("toast_no_coin"));
            EXPECT_EQ(StatusManager::Coin(), 499);
            EXPECT_EQ(Events("token_used"), 0);
            EXPECT_EQ(Tubes(), tubes);
            EXPECT_EQ(StatusManager::AddTubeCount(), 0);
            // After a refusal the same dialog stays up, so the video remains a choice.
            EXPECT_EQ(Top<PanelPopExtraTube>(), dialog);
        }
        // Without this the second round would still count the first one's token_used and button
        // click, and its checks for 0 and 1 would fail.
        sdk->firebaseEvents.clear();
    }
}

// 1200 coins would cover two tubes, so a second charge would show as 200 instead of 700.
TEST_F(HintDialogsTest, ASecondTapOnTheCoinButtonPaysNothingMore) {
    PlayLevel(20);
    StatusManager::SetCoin(1200);
    PanelPopExtraTube* dialog = OpenExtraTube();
    ASSERT_NE(dialog, nullptr);
    dialog->BtnCoin->Click();
    dialog->BtnCoin->Click();  // while it pops out
    StepSeconds(0.5f);
    EXPECT_EQ(StatusManager::Coin(), 700);
    EXPECT_EQ(Events("token_used"), 1);
}

TEST_F(HintDialogsTest, TheVideoTubeComesATenthOfASecondAfterTheReward) {
    PlayLevel(20);
    const size_t tubes = Tubes();
    videos->loaded = false;
    PanelPopExtraTube* dialog = OpenExtraTube();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->BtnRVBreathe->IsPlaying());
    EXPECT_FALSE(dialog->BtnRV->IsInteractable());
    // A video arrives while it is open: the free button wakes up and breathes.
    videos->loaded = true;
    // The fake does not announce a video by itself, so the test sends the event after flipping the
    // switch.
    EventBus::Send(GEvent_Ad_Rewarded_Video_Loaded{});
    EXPECT_TRUE(dialog->BtnRVBreathe->IsPlaying());
    EXPECT_TRUE(dialog->BtnRV->IsInteractable());

    // Watched without the reward: nothing changes.
    videos->reward = false;
    dialog->BtnRV->Click();
    // Three times the tenth of a second, so a tube granted late would still show up in the checks
    // below.
    StepSeconds(0.3f);
    EXPECT_EQ(Top<PanelPopExtraTube>(), dialog);
    EXPECT_EQ(Tubes(), tubes);

    videos->reward = true;
    const int coins = StatusManager::Coin();
    dialog->BtnRV->Click();
    EXPECT_EQ(videos->shown, (std::vector<RewardedVideoType>{RewardedVideoType::GameAddTube,
                                                             RewardedVideoType::GameAddTube}));
    Step(3);  // 0.05 s
    EXPECT_EQ(Tubes(), tubes);
    // Seven steps in all are about 0.117 s, just past the tenth of a second; the first three were
    // still short of it.
    Step(4);
    EXPECT_EQ(Tubes(), tubes + 1);
    EXPECT_EQ(StatusManager::Coin(), coins);
    StepSeconds(0.5f);
    EXPECT_EQ(Top<PanelPopExtraTube>(), nullptr);
    EXPECT_EQ(Params("prop_get"),
              (std::vector<FirebaseParameter>{
                  {"way", std::string("iaa")}, {"type", std::string("addtube")}, {"amount", int64_t{1}}}));
}

TEST_F(HintDialogsTest, TheVideoTubeIsAddedEvenWhenTheDialogIsClosedFirst) {
    PlayLevel(20);
    const size_t tubes = Tubes();
    PanelPopExtraTube* dialog = OpenExtraTube();
    ASSERT_NE(dialog, nullptr);
    // The reward arrives during the click, so the tube is already pending when the dialog closes.
    // The grant must not depend on the dialog still being there.
    dialog->BtnRV->Click();
    dialog->Close(true);  // the back key within the tenth of a second
    StepSeconds(0.3f);
    EXPECT_EQ(Tubes(), tubes + 1);
}

TEST_F(HintDialogsTest, TheSolutionOfferUnlocksByVideoAndReplaysFreeOnceViewed) {
    PlayLevel(20);
    PanelPopViewStepData data;
    auto* dialog = PanelManager::Instance().Open<PanelPopViewStep>(PanelLayer::PopUp, data);
    StepSeconds(0.4f);
    // PlayLevel counts from 0 and the title from 1, so level 20 reads 21.
    EXPECT_EQ(dialog->TextTitle->GetText(), Text("common_level") + " 21");
    EXPECT_TRUE(dialog->BtnTenStep->HasRewardedVideoBinding());
    EXPECT_TRUE(dialog->BtnTenStep->ImgAd()->GetNode()->ActiveSelf());

    videos->reward = false;
    dialog->BtnTenStep->Click();
    // The click is logged even though no reward follows; the view counter and the replay event
    // wait for the reward.
    EXPECT_EQ(Events("view8step_click"), 1);
    EXPECT_EQ(Params("view8step_click"), (std::vector<FirebaseParameter>{{"lv", std::string("21")}}));
    EXPECT_EQ(StatusManager::View8step(), 0);
    EXPECT_TRUE(viewings.empty());
    EXPECT_EQ(Top<PanelPopViewStep>(), dialog);

    videos->reward = true;
    dialog->BtnAllStep->Click();
    EXPECT_EQ(videos->shown.back(), RewardedVideoType::ViewAllStep);
    EXPECT_EQ(StatusManager::Viewallstep(), 1);
    EXPECT_EQ(viewings, std::vector<bool>{true});
    EXPECT_EQ(Events("viewallstep_show"), 1);
    EXPECT_EQ(Params("prop_get"), (std::vector<FirebaseParameter>{{"way", std::string("iaa")},
                                                                  {"type", std::string("viewallstep")},
                                                                  {"amount", int64_t{1}}}));
    StepSeconds(0.5f);
    EXPECT_EQ(Top<PanelPopViewStep>(), nullptr);
    EXPECT_TRUE(GStaticDefine::AllStepViewed());  // the screen noted it
    Game().StopViewingStep();
    StepSeconds(3);

    // Offered again in the same level play: the whole solution needs no video now.
    const size_t shown = videos->shown.size();
    // The dialog is told through its data what was already viewed. Here that is the whole solution
    // but not the ten steps, so one video icon goes and the other stays.
    data.allViewd = GStaticDefine::AllStepViewed();
    data.tenViewd = GStaticDefine::TenStepViewed();
    dialog = PanelManager::Instance().Open<PanelPopViewStep>(PanelLayer::PopUp, data);
    StepSeconds(0.4f);
    EXPECT_FALSE(dialog->BtnAllStep->ImgAd()->GetNode()->ActiveSelf());
    EXPECT_TRUE(dialog->BtnTenStep->ImgAd()->GetNode()->ActiveSelf());
    dialog->BtnAllStep->Click();
    EXPECT_EQ(videos->shown.size(), shown);
    // The free replay sends the view event again but leaves this counter at 1. The click event is
    // logged both times.
    EXPECT_EQ(StatusManager::Viewallstep(), 1);
    EXPECT_EQ(viewings, (std::vector<bool>{true, true}));
    EXPECT_EQ(Events("viewallstep_click"), 2);
}

TEST_F(HintDialogsTest, EachGuideShowsItsPictureAndTexts) {
    struct Case {
        HowToPlayType type;
        std::string_view image, title, content;
        bool times;
        // Null for a guide that logs nothing; expected then stays empty, and any logged event
        // fails the comparison.
        const char *openEvent, *closeEvent;
    };
    const Case cases[] = {
        {HowToPlayType::Restricted, SpriteNames::GuideRestricted, "game_guide_limit",
         "game_guide_limit_content_1", false, "limiting_tutorial_show", "limiting_tutorial_close"},
        {HowToPlayType::KeyLock, SpriteNames::GuideKeyLock, "game_guide_key", "game_guide_key_content", false,
         "keylock_tutorial_show", "keylock_tutorial_close"},
        {HowToPlayType::ReversalTurn, SpriteNames::GuideReversal, "game_guide_rotate",
         "game_guide_rotate_content", true, nullptr, nullptr},
    };
    PlayLevel(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Drops the events of PlayLevel and of the previous guide, since the whole list of names
        // is compared below.
        sdk->firebaseEvents.clear();
        PanelPopHowToPlayData data;
        data.tutorialType = c.type;
        auto* dialog = PanelManager::Instance().Open<PanelPopHowToPlay>(PanelLayer::PopUp, data);
        EXPECT_EQ(dialog->TextTitle->GetText(), Text("common_how_to_play"));
        EXPECT_EQ(dialog->ImgGuide->Sprite(), c.image);
        EXPECT_EQ(dialog->TextGuideTitle->GetText(), Text(c.title));
        EXPECT_EQ(dialog->TextGuideContent->GetText(), Text(c.content));
        EXPECT_EQ(dialog->TextTimes->GetNode()->ActiveSelf(), c.times);
        if (c.times) {
            EXPECT_EQ(dialog->TextTimes->GetText(), Text("game_guide_img_times"));
        }
        EXPECT_FALSE(dialog->LimitContent->ActiveSelf());
        dialog->BtnClose->Click();
        StepSeconds(0.4f);
        EXPECT_EQ(Top<PanelPopHowToPlay>(), nullptr);
        std::vector<std::string> expected;
        if (c.openEvent) expected = {c.openEvent, c.closeEvent};
        EXPECT_EQ(sdk->FirebaseNames(), expected);
    }
}

TEST_F(HintDialogsTest, TheSpecialLevelsNoticeSitsAboveTheMiddle) {
    PlayLevel(5);
    auto* tips = PanelManager::Instance().Open<PanelPopFirstSpecialTips>(PanelLayer::PopUp);
    EXPECT_EQ(tips->TextTipsInfo->GetText(), Text("sp_tip_unlock"));
    EXPECT_EQ(tips->TextSpecialTitle->GetText(), Text("common_level_special"));
    // Compared with the class's own constant, so a new height needs no change here.
    EXPECT_FLOAT_EQ(tips->PopRoot->AnchoredPosition().y, PanelPopFirstSpecialTips::kRaise);
    tips->BtnClose->Click();
    StepSeconds(0.4f);
    EXPECT_EQ(Top<PanelPopFirstSpecialTips>(), nullptr);
}

}  // namespace
