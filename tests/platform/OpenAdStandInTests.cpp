#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "control/GameEvents.h"
#include "engine/EventBus.h"
#include "platform/openad/OpenAdStandIn.h"
#include "profile/BrioManager.h"
#include "support/FakeNativePlugin.h"

namespace flasko {
namespace {

// Time that moves only when the test says so; due actions run in time order.
class SteppedClock {
public:
    OpenAdStandIn::Delay Delay() {
        return [this](double seconds, std::function<void()> action) {
            _due.emplace(_now + seconds, std::move(action));
        };
    }
    void Advance(double seconds) {
        const double target = _now + seconds;
        // Looks at the earliest entry afresh each time, since an action may schedule more.
        // Advancing by 3 from 0, an action due at 1 that asks for another 1.5 s later gets 2.5,
        // and that one still runs in this call.
        while (!_due.empty() && _due.begin()->first <= target) {
            auto it = _due.begin();
            // Set to the due time and not the target, so that delays asked for by the action count
            // from the moment it runs.
            _now = it->first;
            auto action = std::move(it->second);
            // Erased before the call, so the action is free to change the map.
            _due.erase(it);
            action();
        }
        _now = target;
    }

private:
    double _now = 0;
    std::multimap<double, std::function<void()>> _due;
};

class OpenAdStandInTest : public test::NativeBridgeFixture {
protected:
    std::shared_ptr<OpenAdStandIn> Install(OpenAdStandInSettings settings) {
        return OpenAdStandIn::Install(std::move(settings), clock.Delay());
    }
    // Time passes and the main thread runs what arrived.
    void Pass(double seconds) {
        clock.Advance(seconds);
        DrainMainThread();
    }
    static OpenAdStandInSettings Quiet() {
        OpenAdStandInSettings settings;
        // Without a tracking answer there is no extra message in tests that are not about it.
        settings.TrackingAnswer.reset();
        return settings;
    }

    SteppedClock clock;
};

TEST_F(OpenAdStandInTest, AnAdArrivesAfterTheLatency) {
    auto settings = Quiet();
    settings.LoadLatencySeconds = 2.0;
    Install(settings);
    auto& brio = BrioManager::Instance();
    bool started = false;
    BrioManager::GoogleOpenAdInitSuccessCallBack.Add([&](bool ok) { started = ok; });

    brio.openAdRequest();  // before the start: ignored
    Pass(10);
    brio.InitOpenAd();
    Pass(0);
    EXPECT_TRUE(started);
    EXPECT_FALSE(brio.openAdIsReady());

    brio.openAdRequest();
    // 1.9 s is short of the 2 s latency, and 0.2 s more passes it.
    Pass(1.9);
    EXPECT_FALSE(brio.openAdIsReady());
    Pass(0.2);
    EXPECT_TRUE(brio.openAdIsReady());
}

TEST_F(OpenAdStandInTest, ShowAnnouncesTheAdThenItsDismissalAfterTheDisplayTime) {
    auto settings = Quiet();
    settings.LoadLatencySeconds = 0;
    settings.DisplaySeconds = 5;
    auto standIn = Install(settings);
    auto& ads = AdManager::Instance();
    ads.InitSDK();
    auto& brio = BrioManager::Instance();
    brio.InitOpenAd();
    brio.openAdRequest();
    Pass(0);
    ASSERT_TRUE(ads.openAdIsReady());

    ads.openAdShow();
    Pass(0);
    EXPECT_TRUE(brio.IsOpenAdsShowing());
    EXPECT_TRUE(ads.AddShow());
    EXPECT_FALSE(brio.openAdIsReady()) << "a shown ad is used up";

    // Still inside the 5 s of display; the next 0.2 s goes past them and brings the dismissal.
    Pass(4.9);
    EXPECT_TRUE(ads.AddShow());
    Pass(0.2);
    EXPECT_FALSE(brio.IsOpenAdsShowing());
    EXPECT_FALSE(ads.AddShow());
}

TEST_F(OpenAdStandInTest, TheOverlayMayCloseTheAdEarlyAndItIsDismissedOnce) {
    auto settings = Quiet();
    settings.LoadLatencySeconds = 0;
    auto standIn = Install(settings);
    std::function<void()> close;
    double shownFor = 0;
    // The hook receives the display time and a function that closes the ad, which is kept here so
    // the test decides when to call it.
    standIn->SetShowHook([&](double seconds, std::function<void()> c) {
        shownFor = seconds;
        close = std::move(c);
    });
    int dismissals = 0;
    BrioManager::GoogleOpenAdDismissCallBack.Add([&](const std::string&) { ++dismissals; });
    auto& brio = BrioManager::Instance();
    brio.InitOpenAd();
    brio.openAdRequest();
    Pass(0);
    brio.openAdShow();
    Pass(0);
    ASSERT_TRUE(close);
    EXPECT_EQ(shownFor, settings.DisplaySeconds);

    // Closes twice and then lets the display time run out. Only the first of these may announce a
    // dismissal.
    close();
    close();
    Pass(settings.DisplaySeconds + 1);
    EXPECT_EQ(dismissals, 1);
    EXPECT_FALSE(brio.IsOpenAdsShowing());
}

TEST_F(OpenAdStandInTest, ShowWithoutAnAdFetchesOneInstead) {
    auto settings = Quiet();
    settings.LoadLatencySeconds = 1;
    auto standIn = Install(settings);
    int shows = 0;
    BrioManager::GoogleOpenAdShowCallBack.Add([&](const std::string&) { ++shows; });
    auto& brio = BrioManager::Instance();
    brio.InitOpenAd();
    brio.openAdShow();
    // The fetch started by the failed show completes here. The ad is then ready but is not shown
    // late, so the show count stays at 0.
    Pass(1);
    EXPECT_EQ(shows, 0);
    EXPECT_TRUE(brio.openAdIsReady());
}

// The fills of `count` fetches in a row, each ad shown and closed before the next fetch.
std::vector<bool> Fills(SteppedClock& clock, OpenAdStandIn& standIn, int count) {
    std::vector<bool> fills;
    for (int i = 0; i < count; ++i) {
        standIn.FetchAd();
        clock.Advance(standIn.Settings().LoadLatencySeconds);
        fills.push_back(standIn.IsAdAvailable());
        // Showing uses the ad up and closing ends the display, so the next fetch makes a fresh
        // draw. Without a fill the show has nothing to display.
        standIn.ShowAdIfAvailable();
        standIn.CloseAd();
    }
    return fills;
}

TEST_F(OpenAdStandInTest, FillsFollowTheRateAndRepeatUnderASeed) {
    auto settings = Quiet();
    settings.FillRate = 0.5;
    settings.Seed = 7;
    auto make = [&](OpenAdStandInSettings s) {
        auto standIn = std::make_shared<OpenAdStandIn>(s, clock.Delay());
        standIn->CallStatic("initMobileAds", {});
        return standIn;
    };
    const auto first = Fills(clock, *make(settings), 40);
    const auto again = Fills(clock, *make(settings), 40);
    EXPECT_EQ(first, again);
    const auto filled = std::count(first.begin(), first.end(), true);
    // About 20 of 40 fills are expected; the wide bounds only rule out a rate that is ignored.
    EXPECT_GT(filled, 5);
    EXPECT_LT(filled, 35);

    settings.Seed = 8;
    EXPECT_NE(Fills(clock, *make(settings), 40), first);
    settings.FillRate = 0;
    EXPECT_EQ(Fills(clock, *make(settings), 10), std::vector<bool>(10, false));
    settings.FillRate = 1;
    EXPECT_EQ(Fills(clock, *make(settings), 10), std::vector<bool>(10, true));
    // Runs the messages these ads queued, so none are left for a later test.
    DrainMainThread();
}

TEST_F(OpenAdStandInTest, TrackingAnswerEndsThePreloadWait) {
    auto settings = Quiet();
    settings.TrackingAnswer = "[true]";
    settings.TrackingDelaySeconds = 0.5;
    Install(settings);
    BrioManager::Instance();
    AdManager::Instance().InitSDK();
    int ends = 0;
    // Only its address matters: it identifies the listener, which has to be removed before the
    // captured locals go out of scope.
    int tag = 0;
    EventBus::Register<GEvent_IDFA_End>(&tag, 1, [&](const GEvent_IDFA_End&) { ++ends; });

    Pass(0.4);
    EXPECT_EQ(ends, 0);
    // Reaches exactly 0.5 s. The clock runs actions due at the target itself, so the answer comes
    // now.
    Pass(0.1);
    EXPECT_EQ(ends, 1);
    EventBus::UnRegister<GEvent_IDFA_End>(&tag, 1);
}

TEST_F(OpenAdStandInTest, NoTrackingAnswerWhenSwitchedOff) {
    Install(Quiet());
    std::vector<std::string> answers;
    BrioManager::Instance();
    BrioManager::IdfaTrackStateCallBack.Add([&](const std::string& s) { answers.push_back(s); });
    // Far longer than any delay used here, so an answer that was merely late would be caught.
    Pass(100);
    EXPECT_TRUE(answers.empty());
}

}  // namespace
}  // namespace flasko
