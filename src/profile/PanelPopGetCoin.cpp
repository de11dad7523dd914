/*
 * Plays the coin gain: a burst of pooled coins scatters, then flies off one after another, and the
 * dialog closes itself. OnOpen seeds the random source and starts InitAutoAnimation, which gives
 * each coin a scatter tween and a landing sequence that ends in Landed. The first landing
 * refreshes the balance and the last one starts the closing timer. OnClose stops whatever still
 * runs and hands the coins back, so closing early is covered too.
 */
#include "profile/PanelPopGetCoin.h"

#include <cmath>
#include <string>

#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Tweens.h"
#include "profile/CoinManager.h"
#include "profile/GLanguageKey.h"
#include "profile/LanguageManager.h"
#include "profile/SoundManager.h"
#include "view/NodeTweens.h"
#include "view/SpriteNames.h"
#include "view/TextBase.h"

namespace flasko {

namespace {

constexpr std::string_view kCoinSound = "coin";
constexpr float kTextPopTime = 0.3f;

std::string SpreadId(int i) {
    return "coin" + std::to_string(i);
}

}  // namespace

// The upper end is excluded: 2 and 5 give 2, 3 or 4. With the ends reversed the larger one is
// included instead, so 5 and 2 give 3, 4 or 5. Equal ends return that value, for which the
// distribution would have no valid range.
int PanelPopGetCoin::RandomRange(int min, int max, std::mt19937& random) {
    if (min == max) return min;
    if (min < max) return std::uniform_int_distribution<int>(min, max - 1)(random);
    return std::uniform_int_distribution<int>(max + 1, min)(random);
}

// A gain below MinBurst reverses the range, giving coinCount + 1 up to MinBurst, so a small gain
// can show more coins than it pays.
int PanelPopGetCoin::BurstCount(int coinCount, std::mt19937& random) {
    return RandomRange(MinBurst, std::min(coinCount, MaxBurst), random);
}

// Later coins follow at shrinking gaps: coin 0 waits 0.2 s, coin 1 0.2345 s and coin 10 0.5 s. The
// wait grows only up to i = 35; Landed relies on the last coin being the latest.
float PanelPopGetCoin::LandingWait(int i) {
    const float f = static_cast<float>(i);
    return 0.2f + 0.035f * f - 0.0005f * f * f;
}

void PanelPopGetCoin::OnOpen() {
    // Seeding comes before the burst is drawn, so a given _seed repeats the same count and
    // scatter.
    _random->seed(_seed ? *_seed : std::random_device{}());
    // The counter shows over this dialog with the balance from before the gain.
    CoinManager::Instance().RefreshShowState(false, false);
    if (TxtCoin) {
        TxtCoin->SetText(LanguageManager::Instance().GetText(GLanguageKey::common_coins) + "+" +
                         std::to_string(Data().coinCount));
        Node& text = *TxtCoin->GetNode();
        text.SetLocalScale(0);
        NodeTweens::LocalScale(text, Vec3(1, 1, 1), kTextPopTime).SetEase(Ease::OutBack);
    }
    InitAutoAnimation();
    SoundManager::PlaySound(kCoinSound);
    if (ImgBg) ImgBg->GetNode()->SetActive(Data().showBg);
}

void PanelPopGetCoin::InitAutoAnimation() {
    _burst = BurstCount(Data().coinCount, _random);
    _coins->clear();
    CoinManager& coins = CoinManager::Instance();
    const NodeHandle self = GetNode()->Handle();
    for (int i = 0; i < _burst; ++i) {
        const int c = RandomRange(-SpreadRange, SpreadRange, _random);
        // The added 5 shifts the whole scatter by half a WorldUnit along y.
        const int d = RandomRange(-SpreadRange, SpreadRange, _random) + 5;
        Node* coin = coins.AllocateObjCoin();
        if (coin) {
            coin->SetActive(true);
            _coins->push_back(coin->Handle());
            // Coins further out draw below the ones near the middle.
            coin->SetSiblingIndex(10 - static_cast<int>(std::sqrt(static_cast<float>(c * c + d * d))));
            coin->SetLocalRotation(-2.0f * static_cast<float>(c));
            coin->SetWorldPosition({0, 0, 0});
            coin->SetLocalScale(1);
            if (auto* image = coin->GetComponent<Image>()) image->SetAlpha(1);
            const Vec3 spread{static_cast<float>(c) / 10 * WorldUnit, static_cast<float>(d) / 10 * WorldUnit,
                              0};
            NodeTweens::WorldPosition(*coin, spread, SpreadTime).SetEase(Ease::OutQuint).SetId(SpreadId(i));
        }
        Sequence landing = Tweens::NewSequence();
        // The scatter tween moves the same coin, so it is ended before the landing starts;
        // otherwise both would set its position.
        landing.AppendInterval(LandingWait(i)).AppendCallback([i] { Tweens::Kill(SpreadId(i)); });
        if (coin) {
            // The target is the local origin, so the coin flies to wherever its parent node sits.
            landing.Append(NodeTweens::LocalPosition(*coin, Vec3{0, 0, 0}, LandTime).SetEase(Ease::OutCubic));
            if (auto* image = coin->GetComponent<Image>())
                landing.Append(NodeTweens::FadeTo(*image, 0, FadeTime).SetEase(Ease::InQuint));
        } else {
            // With no coin to move, the sequence still lasts as long, so Landed comes on time and
            // the dialog can close.
            landing.AppendInterval(LandTime + FadeTime);
        }
        landing.AppendCallback([this, self, i] {
            // The handle tells whether the panel's node still exists before the panel is used.
            if (self) Landed(i);
        });
        // Lets OnClose end all landings with one KillTarget(this).
        landing.SetTarget(this);
    }
}

void PanelPopGetCoin::Landed(int i) {
    if (i == 0) CoinManager::Instance().RefreshCoin(true);
    // Not an else branch: in a burst of one, the same coin is both first and last.
    if (i == _burst - 1) {
        _timers->Delay(CloseAfterLast, [this] {
            RecycleCoins();
            Close();
        });
    }
}

// Runs from the closing timer and again from OnClose; the cleared list makes the second run do
// nothing. Tweens end before a coin is returned, so none can move it once it is reused.
void PanelPopGetCoin::RecycleCoins() {
    CoinManager& coins = CoinManager::Instance();
    for (int i = 0; i < static_cast<int>(_coins->size()); ++i) {
        Tweens::Kill(SpreadId(i));
        if (Node* coin = (*_coins)[static_cast<size_t>(i)].Get()) {
            Tweens::KillTarget(coin);
            coins.RecycleObjCoin(coin);
        }
    }
    _coins->clear();
}

void PanelPopGetCoin::OnClose() {
    // Landings and timers stop first, so neither can call back into the panel after its coins are
    // gone.
    Tweens::KillTarget(this);
    _timers->StopAll();
    // Closed before the last coin landed (the screen below went away): no coin stays in the air.
    RecycleCoins();
    CoinManager::Instance().RefreshShowState(true, false);
}

void PanelPopGetCoin::PlayCloseAnimation(std::function<void()> done) {
    // Fades the root as a group, which is what the CanvasGroup added in BuildTemplate is for; done
    // runs when the fade completes.
    NodeTweens::GroupAlpha(*GetNode(), 0, CloseFadeTime).OnComplete(std::move(done));
}

void PanelPopGetCoin::BuildTemplate(Node& root, PanelPopGetCoin& panel) {
    root.SetStretch();
    root.AddComponent<CanvasGroup>();
    // Always a press catcher, so a tap cannot reach the screen below while coins fly; the
    // background picture is a child that shows only when asked for.
    auto* catcher = root.AddComponent<Image>();
    catcher->SetColor(Color::Clear());
    Node* bg = root.AddChild("ImgBg");
    bg->SetStretch();
    // Reaches 200 units past each edge of the root.
    bg->SetOffsetMin({-200, -200});
    bg->SetOffsetMax({200, 200});
    panel.ImgBg = bg->AddComponent<Image>(std::string(SpriteNames::PopMask));
    panel.ImgBg->SetRaycastTarget(false);

    Node* text = root.AddChild("TxtCoin");
    text->SetSizeDelta({900, 140});
    text->SetAnchoredPosition({0, -430});
    auto* coin = text->AddComponent<TextBase>("", TextBase::TextColor::Yellow);
    coin->SetFontSize(96);
    coin->SetFace(TextFace::Display);
    coin->SetBold(true);
    coin->SetOutlineColor(Color::FromHex(0x7A3A06));
    coin->SetOutlineWidth(7);
    coin->SetRaycastTarget(false);
    panel.TxtCoin = coin;
}

}  // namespace flasko
