/*
 * Stores a coin change first and brings the views into line afterwards, so whatever reads the
 * balance next finds the new one. AddCoin saves and logs, then refreshes the counter or opens the
 * coin dialog. The counter and the flying coins hang from a canvas layer that can go away, so they
 * are held by handles, and EnsureViews remakes them before use. A coin taken with AllocateObjCoin
 * has to come back through RecycleObjCoin to be used again.
 */
#include "profile/CoinManager.h"

#include <algorithm>

#include "analytics/AnalyticManager.h"
#include "analytics/GAnalyticKey.h"
#include "control/GameEvents.h"
#include "engine/BrioLog.h"
#include "engine/EventBus.h"
#include "engine/Numbers.h"
#include "engine/PanelManager.h"
#include "engine/ResourceLoader.h"
#include "profile/CoinItem.h"
#include "profile/CoinObj.h"
#include "profile/PanelPopGetCoin.h"
#include "profile/ProfileStores.h"
#include "profile/StatusManager.h"
#include "view/ScreenTemplates.h"

namespace flasko {

namespace {

// With A, B and C open from bottom to top and B closing, under gives A: C is dropped whatever its
// state, and B is skipped.
Panel* PanelAsked(bool under) {
    PanelManager& panels = PanelManager::Instance();
    if (!under) return panels.TopPanel();
    // Below the topmost panel, which may already be on its way out.
    std::vector<Panel*> open = panels.OpenPanels();
    if (open.empty()) return nullptr;
    open.pop_back();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (!(*it)->IsClosing()) return *it;
    }
    return nullptr;
}

bool DealsInCoins(const Panel* panel) {
    if (!panel) return false;
    // Matched by the node's name, so a renamed panel template must be renamed in CoinScreens too.
    const std::string& name = panel->GetNode()->Name();
    return std::find(std::begin(CoinManager::CoinScreens), std::end(CoinManager::CoinScreens), name) !=
           std::end(CoinManager::CoinScreens);
}

}  // namespace

void CoinManager::Init() {
    ScreenTemplates::RegisterCoinViews();
    EnsureViews();
}

void CoinManager::EnsureViews() {
    // The views go with the canvas (a test resets it); they are made again when next needed.
    Node& layer = PanelManager::Instance().LayerRoot(PanelLayer::NavigationBar);
    if (!_poolRoot) {
        // The handles still listed belong to the old pool.
        _free.clear();
        Node* root = layer.AddChild("CoinItemPool");
        root->SetActive(false);
        // Set before the loop, since CreateCoin parents each coin to this root.
        _poolRoot = root->Handle();
        for (int i = 0; i < CoinPoolSize; ++i)
            _free.push_back(CreateCoin()->Handle());
    }
    if (!_counter) {
        if (!ResourceLoader::Instance().Has(CoinObjTemplate)) Init();
        Node* counter = ResourceLoader::Instance().Instantiate(CoinObjTemplate, layer);
        counter->SetLocalRotation(0);
        counter->SetLocalScale(1);
        counter->SetAnchoredPosition(CounterPosition);
        _counter = counter->Handle();
        if (CoinObj* obj = counter->GetComponent<CoinObj>()) obj->RefreshCoinCount(false);
        counter->SetActive(false);
    }
}

Node* CoinManager::CreateCoin() {
    if (!ResourceLoader::Instance().Has(CoinItemTemplate)) Init();
    Node* coin = ResourceLoader::Instance().Instantiate(CoinItemTemplate, *_poolRoot.Get(), false);
    coin->SetActive(false);
    return coin;
}

CoinObj* CoinManager::Counter() const {
    Node* n = _counter.Get();
    return n ? n->GetComponent<CoinObj>() : nullptr;
}

void CoinManager::AddCoin(int count, CoinPath path, bool useAnim, std::function<void()> callBack, bool showbg,
                          CoinGetPath getFrom) {
    // Held to int's range: a balance near the limit must not wrap negative.
    StatusManager::SetCoin(SaturatingAdd(StatusManager::Coin(), count));
    if (count < 0) ProfileStores::Backup();  // a purchase is a save point
    AnalyticManager& analytics = AnalyticManager::Instance();
    // Zero goes this way too: it logs a use of 0 and runs the callback, but does not refresh the
    // counter. A count of -50 is logged as 50.
    if (count <= 0) {
        analytics.LogEvent(GAnalyticKey::token_used, "way", path, "amount", -count);
        if (count < 0) RefreshCoin(useAnim);
        EventBus::Send(GEvent_Game_Rfresh_Red_Dot{});
        if (callBack) callBack();
        return;
    }
    analytics.LogEvent(GAnalyticKey::token_get, "way", path, "amount", count);
    if (getFrom != CoinGetPath::none) {
        analytics.LogEvent(GAnalyticKey::get_coins, "way", getFrom);
        BrioLog::Log(*this, "Get Coin Analytic", "{0}", EnumName(getFrom));
    }
    if (useAnim) {
        PanelPopGetCoinData data;
        data.coinCount = count;
        data.showBg = showbg;
        Panel* dialog = PanelManager::Instance().Open<PanelPopGetCoin>(PanelLayer::PopUp, data);
        if (dialog && callBack) dialog->AddCloseCallback(std::move(callBack));
    } else {
        // This branch refreshes the counter itself; the dialog branch does not.
        RefreshCoin(false);
        if (callBack) callBack();
    }
    EventBus::Send(GEvent_Game_Rfresh_Red_Dot{});
}

void CoinManager::RefreshShowState(bool refresh, bool under, const std::function<void(Node&)>& showAni) {
    EnsureViews();
    Node* counter = _counter.Get();
    // With no panel to ask, the counter is hidden as well.
    if (!DealsInCoins(PanelAsked(under))) {
        counter->SetActive(false);
        return;
    }
    if (refresh) RefreshCoin(false);
    // Runs before the counter is switched on, so a starting position or scale set here is in place
    // when it appears.
    if (showAni) showAni(*counter);
    counter->SetActive(true);
}

void CoinManager::RefreshCoin(bool animation) {
    EnsureViews();
    if (CoinObj* obj = Counter()) obj->RefreshCoinCount(animation);
}

Node* CoinManager::AllocateObjCoin() {
    EnsureViews();
    CoinObj* obj = Counter();
    if (!obj || !obj->ImgCoin) return nullptr;
    Node* coin = nullptr;
    // Handles whose coin has been destroyed are passed over. With none left a new coin is made,
    // and it joins the pool when recycled: five out at once later leave five free, one above
    // CoinPoolSize.
    while (!coin && !_free.empty()) {
        coin = _free.back().Get();
        _free.pop_back();
    }
    if (!coin) coin = CreateCoin();
    coin->SetParent(obj->ImgCoin, false);
    // The coin is still inactive; the caller switches it on.
    return coin;
}

void CoinManager::RecycleObjCoin(Node* coin) {
    if (!coin) return;
    EnsureViews();
    const NodeHandle handle = coin->Handle();
    // A coin handed back twice is listed once; a second entry would give the same coin to two
    // callers.
    if (std::find_if(_free.begin(), _free.end(), [&](const NodeHandle& h) { return h.Get() == coin; }) !=
        _free.end())
        return;
    coin->SetActive(false);
    coin->SetParent(_poolRoot.Get(), false);
    _free.push_back(handle);
}

}  // namespace flasko
