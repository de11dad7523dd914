/*
 * Shows the stored balance, either at once or through a tween that counts to it. Both ways go
 * through SetNowCoins, which keeps _nowCoins and the text in step. The balance is only read here,
 * never changed.
 */
#include "profile/CoinObj.h"

#include <cmath>

#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Tweens.h"
#include "profile/StatusManager.h"
#include "view/SpriteNames.h"
#include "view/TextBase.h"

namespace flasko {

std::string CoinObj::CoinText(int coins) {
    if (coins < KThreshold) return std::to_string(coins);
    // Whole-number division rounds down: 12999 gives "12K", while 9999 is still written in full.
    return std::to_string(coins / 1000) + "K";
}

void CoinObj::AddKWhenExceedOneThousand() {
    if (TxtCoinCount) TxtCoinCount->SetText(CoinText(_nowCoins));
}

void CoinObj::SetNowCoins(int coins) {
    _nowCoins = coins;
    AddKWhenExceedOneThousand();
}

void CoinObj::RefreshCoinCount(bool useAnim) {
    // A count still running would go on writing its own values over the new one.
    _count->Kill();
    const int target = StatusManager::Coin();
    if (!useAnim) {
        SetNowCoins(target);
        return;
    }
    // The tween's callbacks test this handle before touching the object, in case the node has
    // gone.
    const NodeHandle self = GetNode()->Handle();
    // Starts from the shown value, so a count stopped at 140 on its way to 200 carries on from
    // 140.
    _count = Tweens::To<float>([this, self] { return self ? static_cast<float>(_nowCoins) : 0.0f; },
                               [this, self](float v) {
                                   if (self) SetNowCoins(static_cast<int>(std::lround(v)));
                               },
                               static_cast<float>(target), CountTime)
                 .SetTarget(this);
}

void CoinObj::BuildTemplate(Node& root) {
    root.SetAnchors({0, 1}, {0, 1});
    // With the pivot at the top left, CounterPosition {57, -53} puts that corner 57 right of and
    // 53 below the parent's.
    root.SetPivot({0, 1});
    root.SetSizeDelta({330, 110});
    // Presses go through to whatever lies below the counter.
    root.AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);

    Node* bar = root.AddChild("ImgCoinBg");
    bar->SetAnchors({0, 0.5f}, {0, 0.5f});
    bar->SetPivot({0, 0.5f});
    bar->SetSizeDelta({290, 84});
    bar->SetAnchoredPosition({40, -2});
    bar->AddComponent<Image>(std::string(SpriteNames::CoinBar))->SetRaycastTarget(false);

    Node* icon = root.AddChild("ImgCoin");
    icon->SetAnchors({0, 0.5f}, {0, 0.5f});
    icon->SetSizeDelta({104, 104});
    icon->SetAnchoredPosition({52, 0});
    icon->AddComponent<Image>(std::string(SpriteNames::Coin))->SetRaycastTarget(false);

    Node* text = root.AddChild("TxtCoinCount");
    text->SetAnchors({0, 0.5f}, {0, 0.5f});
    text->SetPivot({0, 0.5f});
    text->SetSizeDelta({200, 80});
    text->SetAnchoredPosition({112, -2});
    auto* count = text->AddComponent<TextBase>("0");
    count->SetFontSize(54);
    count->SetBold(true);
    count->SetFace(TextFace::Display);
    count->SetBestFit(34);  // six digits still fit the bar
    count->SetAlignment(TextAlign::MiddleLeft);
    count->SetOutlineColor(Color::FromHex(0x0E1530, 0.8f));
    count->SetOutlineWidth(3);
    count->SetRaycastTarget(false);

    auto* obj = root.AddComponent<CoinObj>();
    obj->TxtCoinCount = count;
    // Flying coins are parented to this node; without it AllocateObjCoin returns null.
    obj->ImgCoin = icon;
}

}  // namespace flasko
