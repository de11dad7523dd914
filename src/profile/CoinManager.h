#pragma once
// Owns every change of the coin balance: stores it, reports it to analytics, drives the coin
// counter and, for gains shown with animation, opens the coin dialog that flies coins into the
// counter. The counter lives on the navigation-bar layer, above the dialogs, and shows only over
// the screens that deal in coins. Main thread only.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/BrioSingleton.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "profile/CoinPath.h"

namespace flasko {

class CoinObj;

class CoinManager : public BrioSingleton<CoinManager> {
public:
    static constexpr std::string_view CoinItemTemplate = "coinitem";
    static constexpr std::string_view CoinObjTemplate = "coinobj";
    static constexpr int CoinPoolSize = 4;
    static constexpr Vec2 CounterPosition{57, -53};
    // The panels the counter shows over (by template name).
    static constexpr std::string_view CoinScreens[] = {"PanelPopTheme", "PanelPopGameComplete",
                                                       "PanelPopGetCoin", "PanelPopExtraTube"};

    // Boot step: the flying-coin pool and the counter (hidden). Our own templates stand in for
    // "coinitem" and "coinobj" when none is registered. Safe to call again: what is still there
    // is kept.
    void Init();

    // Adds `count` (negative to spend; the caller has checked the balance). A gain with
    // `useAnim` opens the coin dialog (its background with `showbg`) and `callBack` runs when it
    // closes; otherwise `callBack` runs at once.
    void AddCoin(int count, CoinPath path, bool useAnim, std::function<void()> callBack, bool showbg,
                 CoinGetPath getFrom);

    // Shows the counter when the top panel (or, with `under`, the panel below the topmost one)
    // deals in coins, refreshed without animation when `refresh`, after `showAni` has been given
    // the counter's node; hides it otherwise.
    void RefreshShowState(bool refresh, bool under, const std::function<void(Node&)>& showAni = {});
    void RefreshCoin(bool animation);

    // A flying coin from the pool, parented to the counter's coin icon (null without a counter).
    Node* AllocateObjCoin();
    void RecycleObjCoin(Node* coin);

    CoinObj* Counter() const;
    Node* CounterNode() const { return _counter.Get(); }
    int FreeCoinCount() const { return static_cast<int>(_free.size()); }

private:
    friend class BrioSingleton<CoinManager>;
    CoinManager() = default;
    void EnsureViews();
    Node* CreateCoin();

    NodeHandle _counter;
    NodeHandle _poolRoot;
    std::vector<NodeHandle> _free;
};

}  // namespace flasko
