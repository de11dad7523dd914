// Coins: every flow through AddCoin with its analytics, the counter's "K" rule and when it shows,
// and the coin dialog's burst: how many coins fly, when the counter counts up, when it closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <random>

#include "control/GameEvents.h"
#include "engine/EventBus.h"
#include "engine/Image.h"
#include "profile/CoinManager.h"
#include "profile/StatusManager.h"
#include "support/RewardFixture.h"
#include "view/PanelPopBase.h"

namespace flasko::test {
namespace {

// Stand-ins for screens of other parts of the game, by the names the counter knows them by.
struct StandInData : PanelData {};
class PanelPopExtraTube : public Clonable<PanelPopExtraTube, PanelOf<StandInData>> {};
class PanelPopTheme : public Clonable<PanelPopTheme, PanelOf<StandInData>> {};
// Built on PanelPopBase, unlike the two above, because the visibility test needs a panel that
// stays in the closing state for a while as it pops out.
class PanelPopSetting : public Clonable<PanelPopSetting, PanelOf<StandInData, PanelPopBase>> {
public:
    static void Build(Node& root, PanelPopSetting& panel) { BuildFrame(root, panel, {}); }
};

class CoinManagerTest : public RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        PanelManager& panels = PanelManager::Instance();
        panels.Register<PanelPopExtraTube>();
        panels.Register<PanelPopTheme>();
        panels.Register<PanelPopSetting>(&PanelPopSetting::Build);
    }
    // Seconds from the dialog's opening until the last coin has landed and faded. Coins are
    // numbered from 0, so a burst of 25 ends with LandingWait(24).
    static float LastLanding(int burst) {
        return PanelPopGetCoin::LandingWait(burst - 1) + PanelPopGetCoin::LandTime +
               PanelPopGetCoin::FadeTime;
    }
    // The counter starts counting up at this moment, so the counting test measures from it.
    static constexpr float kFirstLanding =
        0.2f + PanelPopGetCoin::LandTime + PanelPopGetCoin::FadeTime;  // coin 0's wait is 0.2 s
};

// Each row makes one AddCoin call. The sign of the count picks the analytics event, the source
// decides whether a second event follows, and the animation flag together with a gain decides
// whether the dialog opens.
TEST_F(CoinManagerTest, EveryFlowStoresTheBalanceReportsItAndShowsIt) {
    struct Case {
        const char* flow;
        int start, count;
        CoinPath path;
        bool anim, bg;
        CoinGetPath from;
    };
    const Case cases[] = {
        {"level won", 100, 15, CoinPath::free, true, false, CoinGetPath::none},
        {"gift box video", 100, 400, CoinPath::iaa, true, true, CoinGetPath::giftbox},
        {"daily first victory", 0, 400, CoinPath::iaa, true, true, CoinGetPath::daily1win},
        {"theme video coins", 20, 300, CoinPath::iaa, true, true, CoinGetPath::shop},
        {"background bought", 900, -800, CoinPath::theme, false, true, CoinGetPath::none},
        {"extra tube with exactly its price", 500, -500, CoinPath::addtube, false, true, CoinGetPath::none},
        {"nothing", 30, 0, CoinPath::none, false, false, CoinGetPath::none},
        {"a gain at the limit stops there", INT_MAX - 10, 15, CoinPath::free, false, false,
         CoinGetPath::none},
    };
    int redDots = 0;
    // The handler refers to the local redDots, so it is unregistered under the same owner and
    // number before the test ends.
    EventBus::Register<GEvent_Game_Rfresh_Red_Dot>(this, 1,
                                                   [&](const GEvent_Game_Rfresh_Red_Dot&) { ++redDots; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flow);
        // Events pile up across rows; without clearing them, the counts of exactly one below would
        // fail from the second row on.
        sdk->firebaseEvents.clear();
        redDots = 0;
        StatusManager::SetCoin(c.start);
        // Puts the counter on the starting balance, so that NowCoins can later tell the old
        // balance from the new one.
        Counter().RefreshCoinCount(false);
        int callbacks = 0;
        CoinManager::Instance().AddCoin(
            c.count, c.path, c.anim, [&] { ++callbacks; }, c.bg, c.from);

        // Added in 64 bits because the last row would overflow an int: INT_MAX - 10 + 15 is
        // INT_MAX + 5, which is cut to INT_MAX. The background row gives 900 - 800 = 100.
        const int expected = static_cast<int>(std::min<int64_t>(int64_t{c.start} + c.count, INT_MAX));
        EXPECT_EQ(StatusManager::Coin(), expected);
        EXPECT_EQ(redDots, 1);
        // Zero counts as spending: the "nothing" row expects a token_used event with amount 0.
        const auto events = Events(c.count > 0 ? "token_get" : "token_used");
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(TextParam(events[0], "way"), std::string(EnumName(c.path)));
        // The amount has no sign, so -800 is reported as 800. It is also the amount asked for: the
        // gain at the limit reports 15 although only 10 fit.
        EXPECT_EQ(IntParam(events[0], "amount"), std::abs(c.count));
        const auto gets = Events("get_coins");
        if (c.from == CoinGetPath::none) {
            EXPECT_TRUE(gets.empty());
        } else {
            ASSERT_EQ(gets.size(), 1u);
            // This event carries the way alone, with no amount.
            EXPECT_EQ(gets[0].size(), 1u);
            EXPECT_EQ(TextParam(gets[0], "way"), std::string(EnumName(c.from)));
        }

        PanelPopGetCoin* dialog = CoinDialog();
        // Only an animated gain opens the dialog. The stored balance is already the new one here,
        // while the counter still shows the old one.
        if (c.anim && c.count > 0) {
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->ImgBg->GetNode()->ActiveSelf(), c.bg);
            EXPECT_EQ(callbacks, 0);  // the gain's continuation waits for the coins
            EXPECT_EQ(Counter().NowCoins(), c.start);
            // Four seconds are enough for any burst to land and the dialog to close, after which
            // the continuation must have run exactly once.
            Run(4);
            EXPECT_EQ(CoinDialog(), nullptr);
            EXPECT_EQ(callbacks, 1);
        } else {
            EXPECT_EQ(dialog, nullptr);
            // Without a dialog the continuation has run before AddCoin returns, and the counter is
            // already on the new balance.
            EXPECT_EQ(callbacks, 1);
        }
        EXPECT_EQ(Counter().NowCoins(), expected);
    }
    EventBus::UnRegister<GEvent_Game_Rfresh_Red_Dot>(this, 1);
}

TEST_F(CoinManagerTest, TheCounterWritesThousandsFromTenThousandOn) {
    struct Case {
        int coins;
        const char* text;
    };
    // Thousands are cut off, not rounded: 12345 gives 12K and 999999 gives 999K rather than 1000K.
    // 9999 is the last balance written in full.
    for (const Case c : {Case{0, "0"}, Case{1000, "1000"}, Case{9999, "9999"}, Case{10000, "10K"},
                         Case{12345, "12K"}, Case{999999, "999K"}}) {
        StatusManager::SetCoin(c.coins);
        CoinManager::Instance().RefreshCoin(false);
        EXPECT_EQ(CounterText(), c.text);
    }
}

TEST_F(CoinManagerTest, TheCounterShowsOnlyOverTheScreensThatDealInCoins) {
    CoinManager& coins = CoinManager::Instance();
    PanelManager& panels = PanelManager::Instance();
    EXPECT_FALSE(CounterShown());  // hidden from the start

    int animations = 0;
    // Runs only when the refresh ends with the counter shown, and is handed the counter's own node
    // to animate.
    const auto countAni = [&](Node& n) {
        EXPECT_EQ(&n, coins.CounterNode());
        ++animations;
    };
    StatusManager::SetCoin(250);
    Panel* extra = panels.Open<PanelPopExtraTube>(PanelLayer::PopUp);
    // The second argument picks the panel that is judged: false takes the topmost one, true the
    // one beneath it. The extra tube panel is on top here.
    coins.RefreshShowState(true, false, countAni);
    EXPECT_TRUE(CounterShown());
    EXPECT_EQ(CounterText(), "250");
    EXPECT_EQ(animations, 1);

    // A dialog of another kind on top: hidden, and the animation is not asked for.
    Panel* setting = panels.Open<PanelPopSetting>(PanelLayer::PopUp);
    coins.RefreshShowState(true, false, countAni);
    EXPECT_FALSE(CounterShown());
    EXPECT_EQ(animations, 1);
    // The panel under the top one deals in coins.
    coins.RefreshShowState(false, true);
    EXPECT_TRUE(CounterShown());
    // While it pops out, a closing panel no longer counts as the top one, and asking for the
    // panel under the topmost one passes over it.
    panels.Close(setting);
    ASSERT_TRUE(setting->IsClosing());
    coins.RefreshShowState(false, false);
    EXPECT_TRUE(CounterShown());
    coins.RefreshShowState(false, true);
    EXPECT_TRUE(CounterShown());
    Run(PanelPopBase::PopOutTime + 2 * kFrame);
    // The setting panel is gone by now, so the theme panel lies directly on the extra tube panel,
    // and the one beneath the top still deals in coins.
    panels.Open<PanelPopTheme>(PanelLayer::PopUp);
    coins.RefreshShowState(false, true);
    EXPECT_TRUE(CounterShown());
    panels.Close(extra, true);
    coins.RefreshShowState(false, true);
    EXPECT_FALSE(CounterShown());  // under the theme screen lies the game screen
    // The theme panel itself deals in coins, so judging the top one shows the counter again.
    coins.RefreshShowState(false, false);
    EXPECT_TRUE(CounterShown());
}

TEST_F(CoinManagerTest, TheCounterKeepsTheOldBalanceUntilTheFirstCoinLandsThenCountsUp) {
    StatusManager::SetCoin(100);
    Counter().RefreshCoinCount(false);
    CoinManager::Instance().AddCoin(15, CoinPath::free, true, {}, false, CoinGetPath::none);
    PanelPopGetCoin* dialog = CoinDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(CounterShown());
    EXPECT_EQ(dialog->TxtCoin->GetText(), "Coins+15");

    // Stops one frame short of the first landing, where the old balance must still stand even
    // though 115 is already stored.
    Run(kFirstLanding - kFrame);
    EXPECT_EQ(CounterText(), "100");
    // Two frames from there lie one frame past the landing. Half the counting time later the
    // number must be strictly between 100 and 115, which shows that it counts and does not jump.
    Run(2 * kFrame + CoinObj::CountTime / 2);
    EXPECT_GT(Counter().NowCoins(), 100);
    EXPECT_LT(Counter().NowCoins(), 115);
    Run(CoinObj::CountTime / 2);
    EXPECT_EQ(CounterText(), "115");
}

TEST_F(CoinManagerTest, TheCoinsFlyOutFromTheMiddleAndLandOnTheCounterThenTheDialogCloses) {
    CoinManager::Instance().AddCoin(40, CoinPath::iaa, true, {}, true, CoinGetPath::none);
    PanelPopGetCoin* dialog = CoinDialog();
    ASSERT_NE(dialog, nullptr);
    const int burst = dialog->BurstSize();
    ASSERT_EQ(static_cast<int>(dialog->Coins().size()), burst);
    Node* icon = Counter().ImgCoin;
    // The coins hang under the counter's icon from the start. The middle of the screen is
    // therefore world position zero, and the landing place is local position zero.
    for (const NodeHandle& h : dialog->Coins()) {
        EXPECT_EQ(h.Get()->Parent(), icon);
        ExpectNear(h.Get()->WorldPosition(), Vec3{0, 0, 0});
    }

    // Spread out: no longer on the middle, and not all in one spot.
    Run(0.15f);
    // At 0.15 s no coin has left for the counter, because coin 0 waits 0.2 s, so these positions
    // are the spread alone.
    float spreadX = 0;
    for (const NodeHandle& h : dialog->Coins()) {
        const Vec3 p = h.Get()->WorldPosition();
        EXPECT_GT(std::hypot(p.x, p.y), 1.0f);
        spreadX = std::max(spreadX, std::fabs(p.x));
    }
    EXPECT_GT(spreadX, 50.0f);

    // Every coin has landed on the counter's icon and faded; the dialog waits a moment more.
    Run(LastLanding(burst) - 0.15f + kFrame);
    // The 0.15 s already run was taken off, so this is one frame after the last coin has faded.
    for (const NodeHandle& h : dialog->Coins()) {
        ExpectNear(h.Get()->LocalPosition(), Vec3{0, 0, 0}, 0.5f);
        EXPECT_FLOAT_EQ(h.Get()->GetComponent<Image>()->Alpha(), 0);
    }
    EXPECT_FALSE(dialog->IsClosing());
    Run(PanelPopGetCoin::CloseAfterLast);
    EXPECT_TRUE(dialog->IsClosing());
    EXPECT_EQ(icon->ChildCount(), 0u);  // back in the pool
    // The coins go back as closing begins, not when the fade ends. The pool may hold more than
    // this burst, so the burst is only a lower bound.
    EXPECT_GE(CoinManager::Instance().FreeCoinCount(), burst);
    Run(PanelPopGetCoin::CloseFadeTime + 2 * kFrame);
    EXPECT_EQ(CoinDialog(), nullptr);
}

TEST_F(CoinManagerTest, TheBurstSizeFollowsTheGain) {
    struct Case {
        int coins, low, high;  // inclusive bounds of the burst
    };
    // Below 25 the burst lies between the gain plus one and 25, so a gain of 10 gives 11 to 25.
    // Above 25 it lies between 25 and the gain minus one, but at most 39: 30 gives 25 to 29, and
    // 300 gives 25 to 39. A gain of exactly 25 gives 25.
    const Case cases[] = {{1, 2, 25},   {10, 11, 25}, {24, 25, 25}, {25, 25, 25},  {26, 25, 25}, {30, 25, 29},
                          {39, 25, 38}, {40, 25, 39}, {41, 25, 39}, {300, 25, 39}, {400, 25, 39}};
    for (const Case& c : cases) {
        for (const uint32_t seed : {1u, 2u, 3u, 99u, 2024u}) {
            SCOPED_TRACE(::testing::Message() << c.coins << " coins, seed " << seed);
            PanelPopGetCoin::SetRandomSeed(seed);
            PanelPopGetCoinData data;
            data.coinCount = c.coins;
            // Opened directly instead of through AddCoin, so only the dialog is involved and no
            // balance changes.
            PanelPopGetCoin* dialog = PanelManager::Instance().Open<PanelPopGetCoin>(PanelLayer::PopUp, data);
            const int burst = dialog->BurstSize();
            EXPECT_GE(burst, c.low);
            EXPECT_LE(burst, c.high);
            EXPECT_EQ(static_cast<int>(dialog->Coins().size()), burst);
            // A second generator with the same seed repeats the dialog's draw. This holds only
            // while the burst size is the first thing the dialog draws after seeding; an earlier
            // draw would shift the sequence.
            std::mt19937 same(seed);
            EXPECT_EQ(burst, PanelPopGetCoin::BurstCount(c.coins, same));  // the seed decides it
            dialog->Close(true);
            // A forced close gives the coins back without a single frame being run, so the next
            // round starts with an empty icon.
            EXPECT_EQ(Counter().ImgCoin->ChildCount(), 0u);
        }
    }
    // Over many draws the whole range is used.
    std::mt19937 random(5);
    // Both start outside the range, so the first draw replaces them. With 15 possible sizes and
    // 2000 draws, missing either end is practically impossible, and the fixed seed makes the
    // result repeatable.
    int low = 100, high = 0;
    for (int i = 0; i < 2000; ++i) {
        const int n = PanelPopGetCoin::BurstCount(400, random);
        low = std::min(low, n);
        high = std::max(high, n);
    }
    EXPECT_EQ(low, 25);
    EXPECT_EQ(high, 39);
}

}  // namespace
}  // namespace flasko::test
