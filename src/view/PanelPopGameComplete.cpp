/*
 * Celebrates a finished level, pays its coins and lets the player move on. OnPopOpen hides the
 * buttons and starts a chain: the title pops up, its callback adds the coins, and AddCoin's
 * callback starts a timer that ends in ShowButtons. The player may then watch a video for extra
 * coins or tap next, which may show an interstitial before closing. _HasWatchVideo and
 * _nextClicked limit the gift and the next tap to one use each, and OnPopClose stops the timers
 * and tweens still running.
 */
#include "view/PanelPopGameComplete.h"

#include <string>

#include "ads/AdManager.h"
#include "analytics/AnalyticManager.h"
#include "analytics/GAnalyticKey.h"
#include "engine/Image.h"
#include "engine/ParticleEmitter.h"
#include "engine/Tweens.h"
#include "profile/CoinManager.h"
#include "profile/GLanguageKey.h"
#include "profile/GameConfig.h"
#include "profile/LanguageManager.h"
#include "profile/SoundManager.h"
#include "profile/StatusManager.h"
#include "view/BtnCommon.h"
#include "view/InterstitialAds.h"
#include "view/NodeTweens.h"
#include "view/ParticleManager.h"
#include "view/RewardedVideoAds.h"
#include "view/SpriteNames.h"
#include "view/TextBase.h"

namespace flasko {

namespace {

constexpr std::string_view kWinSound = "win";
constexpr float kLightTurnTime = 14;  // one turn of the light behind the title
constexpr float kButtonsPopTime = 0.25f;

}  // namespace

// A base reward plus a bonus for finishing without the added tube. The label and the payout both
// take their amount from here, so they cannot disagree.
int PanelPopGameComplete::RewardCoins(bool useAddTube) {
    return GameConfig::GameCompleteRewardCoin +
           (useAddTube ? 0 : GameConfig::GameCompleteNoAddTubeRewardCoin);
}

// Relies on the amount being the coin picture's first child, as BuildTemplate makes it; another
// child placed before it would leave the label without its number.
TextBase* PanelPopGameComplete::RewardText() const {
    Node* text = ImgCoin ? ImgCoin->Child(0) : nullptr;
    return text ? text->GetComponent<TextBase>() : nullptr;
}

void PanelPopGameComplete::OnPopOpen() {
    _HasWatchVideo = false;
    _nextClicked = false;
    SoundManager::PlaySound(kWinSound);
    AdManager::Instance().HideBanner();
    StatusManager::SetCompletePanelShowCount(StatusManager::CompletePanelShowCount() + 1);
    SoundManager::Vibrate(GameConfig::MiddleVibrate);

    LanguageManager& texts = LanguageManager::Instance();
    SetTitleKey(GLanguageKey::game_complete_title);
    for (BtnCommon* next : {BtnNext, BtnNextSmall}) {
        next->TextTitle()->SetText(texts.GetText(GLanguageKey::common_next));
        next->AddClickListener([this] { OnNextClick(); });
    }
    BtnHolder->SetActive(false);
    if (TextBase* reward = RewardText()) reward->SetText(std::to_string(RewardCoins(Data().useAddTube)));
    CoinManager::Instance().RefreshShowState(true, false);
    PlayOpenAnimation();
    StatusManager::CleanGameProcData();
}

void PanelPopGameComplete::PlayOpenAnimation() {
    BtnRv->GetNode()->SetActive(false);
    BtnRv->TextTitle()->SetText(LanguageManager::Instance().GetText(GLanguageKey::game_complete_free_gift));
    ParticleManager::ChangeSortingOrder(*efx_starfirework, FireworksSortingOrder, false);
    ParticleManager::ChangeSortingOrder(*efx_starfirework_loop, FireworksSortingOrder, false);
    // The shells go up one after another rather than all at once, so the sky is never empty.
    for (int i = 0; i < static_cast<int>(efx_starfirework->ChildCount()); ++i) {
        auto* shell = efx_starfirework->Child(static_cast<size_t>(i))->GetComponent<ParticleEmitter>();
        if (!shell) continue;
        shell->Clear();
        // Shell i waits i times FireworkStagger, so the first starts without delay and the third
        // after two steps. The timer holds a plain pointer to the shell, one reason why OnPopClose
        // stops the timers.
        _timers->Delay(FireworkStagger * static_cast<float>(i), [shell] { shell->Restart(); });
    }
    if (ImgLight) {
        // A relative turn of -360 degrees at constant speed joins up with itself, so the loop
        // shows no jerk. It has no end of its own; OnPopClose kills it.
        NodeTweens::LocalRotation(*ImgLight, -360, kLightTurnTime)
            .SetEase(Ease::Linear)
            .SetLoops(-1)
            .SetRelative();
    }

    TitleGroup->SetLocalScale(0);
    const int coins = RewardCoins(Data().useAddTube);
    const NodeHandle self = GetNode()->Handle();
    // The coins are added once the title has popped, and the buttons wait for AddCoin's callback
    // plus ButtonsAfterCoins. Both callbacks test the handle first, as the panel may be gone by
    // then. SetTarget ties the sequence to TitleGroup, so that OnPopClose can kill it through that
    // node.
    Tweens::NewSequence()
        .Append(NodeTweens::LocalScale(*TitleGroup, Vec3(1, 1, 1), TitlePopTime).SetEase(Ease::OutBack))
        .AppendCallback([this, self, coins] {
            if (!self) return;
            CoinManager::Instance().AddCoin(
                coins, CoinPath::free, true,
                [this, self] {
                    if (self) _timers->Delay(ButtonsAfterCoins, [this] { ShowButtons(); });
                },
                false, CoinGetPath::none);
        })
        .SetTarget(TitleGroup);
}

void PanelPopGameComplete::ShowButtons() {
    BtnHolder->SetActive(true);
    // Whether a video is ready is asked at this moment, not when the dialog opened, so one loaded
    // during the animation still counts.
    ShowGiftBox(RewardedVideoAds::Instance().RewardedVideoLoaded());
    BtnHolder->SetLocalScale(0.6f);
    NodeTweens::LocalScale(*BtnHolder, Vec3(1, 1, 1), kButtonsPopTime).SetEase(Ease::OutBack);
}

// With a video ready the gift box stands beside the small next button; else the big one alone.
void PanelPopGameComplete::ShowGiftBox(bool show) {
    // Once the video has paid out, the gift is not offered again, whatever the caller asks for.
    // The listener is added and removed together with the button's visibility.
    show = show && !_HasWatchVideo;
    BtnRv->GetNode()->SetActive(show);
    BtnNext->GetNode()->SetActive(!show);
    BtnNextSmall->GetNode()->SetActive(show);
    if (show) {
        BtnRv->AddRewardedVideoListener(
            RewardedVideoType::GameComplete, [this](bool rewarded) { OnGiftBoxVideo(rewarded); }, true);
    } else {
        BtnRv->RemoveRewardedVideoListener();
    }
}

void PanelPopGameComplete::OnGiftBoxVideo(bool rewarded) {
    // Pays nothing for an unrewarded video, for a second report, or after next has been tapped.
    // The flag set below also makes OnNextClick skip the interstitial.
    if (!rewarded || _HasWatchVideo || _nextClicked) return;
    _HasWatchVideo = true;
    ShowGiftBox(false);
    CoinManager::Instance().AddCoin(GameConfig::GameCompleteGiftBoxRewardCoin, CoinPath::iaa, true, {}, false,
                                    CoinGetPath::giftbox);
}

void PanelPopGameComplete::OnNextClick() {
    // One tap moves on; a second one before the dialog has gone changes nothing.
    if (_nextClicked) return;
    _nextClicked = true;
    AnalyticManager::Instance().LogEvent(GAnalyticKey::endpage_next_click);
    InterstitialAds& ads = InterstitialAds::Instance();
    // Read before the ad is shown, since showing it may use it up and change the answer. It
    // decides whether closing waits for CloseAfterInterstitial.
    const bool loaded = ads.InterstitialLoaded();
    if (!_HasWatchVideo) ads.ShowInterstitial(InterstitialType::GameComplete);
    if (!GetNode()->ActiveInHierarchy()) return;
    if (loaded) {
        _timers->Delay(CloseAfterInterstitial, [this] { Close(); });
    } else {
        Close();
    }
}

void PanelPopGameComplete::OnPopClose() {
    // Timers go first, so that no pending one can show the buttons or start a shell on a closing
    // panel. The video listener is removed because it captures this.
    _timers->StopAll();
    BtnRv->RemoveRewardedVideoListener();
    for (Node* n : {TitleGroup, ImgLight, BtnHolder}) {
        if (n) Tweens::KillTarget(n);
    }
    CoinManager::Instance().RefreshShowState(true, false);
}

// --- the template ---

namespace {

// One shell: 34 particles in each cycle and no steady stream between. They live 1.5 seconds at
// most and the shortest cycle used is 2.6, so a burst has faded before the next one and the cap of
// 48 is not reached.
ParticleSettings Burst(std::string_view sprite, Color color, float cycle, uint32_t seed) {
    ParticleSettings s;
    s.sprite = std::string(sprite);
    s.duration = cycle;
    s.loop = true;
    s.playOnEnable = false;  // the screen sets them off in turn
    s.ratePerSecond = 0;
    s.burst = 34;
    s.maxParticles = 48;
    s.lifetime = {0.9f, 1.5f};
    s.speed = {260, 620};
    s.size = {34, 62};
    s.endSize = 0.25f;
    s.gravity = {0, -520};
    s.startColor = color;
    s.endColor = color.WithAlpha(0);
    s.seed = seed;
    return s;
}

ParticleSettings StarRain() {
    ParticleSettings s;
    s.sprite = std::string(SpriteNames::EfxStar);
    s.duration = 1;
    s.loop = true;
    s.ratePerSecond = 5;
    s.maxParticles = 48;
    s.lifetime = {5, 7};
    s.speed = {110, 210};
    s.size = {20, 40};
    s.endSize = 0.6f;
    s.direction = -90;
    s.spread = 24;
    s.gravity = {0, -30};
    s.startColor = Color::FromHex(0xFFE58A);
    s.endColor = Color::FromHex(0xFFFFFF, 0);
    s.shape = EmitShape::Line;
    s.shapeSize = {1100, 0};
    s.seed = 11;
    return s;
}

Node* AddCompleteImage(Node& parent, const char* name, Vec2 size, Vec2 position, std::string_view sprite) {
    Node* n = parent.AddChild(name);
    n->SetSizeDelta(size);
    n->SetAnchoredPosition(position);
    // Decoration must not take the taps meant for the buttons.
    n->AddComponent<Image>(std::string(sprite))->SetRaycastTarget(false);
    return n;
}

}  // namespace

void PanelPopGameComplete::BuildTemplate(Node& root, PanelPopGameComplete& panel) {
    // A deeper dim than other dialogs: this is the moment to look at.
    BuildFrame(root, panel, {.size = {900, 640}, .closeButton = false, .deepDim = 0.35f});
    panel.SetIgnoreBackKey(true);
    Node& pop = *panel.PopRoot;

    // Behind the card: a slowly turning light around the title.
    panel.ImgLight = AddCompleteImage(pop, "ImgLight", {1000, 1000}, {0, 300}, SpriteNames::LightA);
    panel.ImgLight->GetComponent<Image>()->SetColor(Color::White().WithAlpha(0.55f));
    panel.ImgLight->SetAsFirstSibling();

    // The title group: three stars over a ribbon that carries the title.
    Node* group = pop.AddChild("TitleGroup");
    group->SetSizeDelta({1000, 420});
    group->SetAnchoredPosition({0, 290});  // the ribbon covers the card's title band
    panel.TitleGroup = group;
    AddCompleteImage(*group, "ImgStarLeft", {150, 150}, {-200, 150}, SpriteNames::Star)->SetLocalRotation(16);
    AddCompleteImage(*group, "ImgStarRight", {150, 150}, {200, 150}, SpriteNames::Star)
        ->SetLocalRotation(-16);
    AddCompleteImage(*group, "ImgStarMiddle", {196, 196}, {0, 196}, SpriteNames::Star);
    // Added after the stars so that it is drawn over them: it reaches up to 115, while the side
    // stars reach down to 75.
    AddCompleteImage(*group, "ImgRibbon", {1000, 230}, {0, 0}, SpriteNames::CompleteRibbon);
    Node* title = panel.TextTitle->GetNode();
    // The frame's title moves into the group so that it pops up with the stars and the ribbon.
    // Anchors are relative to the parent, so they are set after the move.
    title->SetParent(group, false);
    title->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    title->SetPivot({0.5f, 0.5f});
    title->SetSizeDelta({720, 130});
    title->SetAnchoredPosition({0, 22});
    panel.TextTitle->SetFontSize(84);
    panel.TextTitle->SetBestFit(46);
    panel.TextTitle->SetOutlineColor(Color::FromHex(0x8A1E2E));
    panel.TextTitle->SetOutlineWidth(6);

    // The level's coins, where the burst starts.
    panel.ImgCoin = AddCompleteImage(*panel.Content, "ImgCoin", {190, 190}, {-90, 36}, SpriteNames::Coin);
    Node* reward = panel.ImgCoin->AddChild("TextReward");
    // The text's left edge hangs on the coin's right edge. The coin ends at -90 + 95 = 5, so the
    // amount starts at 25 and longer numbers extend to the right, away from the coin.
    reward->SetAnchors({1, 0.5f}, {1, 0.5f});
    reward->SetPivot({0, 0.5f});
    reward->SetSizeDelta({260, 160});
    reward->SetAnchoredPosition({20, -4});
    auto* amount = reward->AddComponent<TextBase>("", TextBase::TextColor::Yellow);
    amount->SetFontSize(124);
    amount->SetBold(true);
    amount->SetFace(TextFace::Display);
    amount->SetBestFit(70);
    amount->SetAlignment(TextAlign::MiddleLeft);
    amount->SetOutlineColor(Color::FromHex(0x7A3A06));
    amount->SetOutlineWidth(7);

    // The button row.
    Node* holder = panel.Content->AddChild("BtnHolder");
    holder->SetSizeDelta({860, 170});
    holder->SetAnchoredPosition({0, -168});
    panel.BtnHolder = holder;
    BtnCommon::Style rv;
    rv.color = BtnCommon::Color::Yellow;
    rv.size = BtnCommon::Size::Middle;
    rv.type = BtnCommon::Type::Text;
    rv.rectSize = {400, 150};
    panel.BtnRv = BtnCommon::Build(*holder, "BtnRv", rv);
    // At 400 wide this button spans -405 to -5 and the small next button 5 to 405, which leaves a
    // gap of 10 inside the 860 wide row.
    panel.BtnRv->GetNode()->SetAnchoredPosition({-205, 0});
    panel.BtnRv->SetShowAdIcon(true);
    // "Free gift" runs long in some languages: it may take two lines on the narrow button, a
    // little smaller, so they stay clear of the video badge in its corner.
    panel.BtnRv->TextTitle()->SetWrap(true);
    panel.BtnRv->TextTitle()->SetFontSize(42);
    BtnCommon::Style next;
    next.color = BtnCommon::Color::Green;
    next.size = BtnCommon::Size::Big;
    next.type = BtnCommon::Type::Text;
    next.rectSize = {500, 160};
    panel.BtnNext = BtnCommon::Build(*holder, "BtnNext", next);
    BtnCommon::Style small = next;
    small.size = BtnCommon::Size::Middle;
    small.rectSize = {400, 150};
    panel.BtnNextSmall = BtnCommon::Build(*holder, "BtnNextSmall", small);
    panel.BtnNextSmall->GetNode()->SetAnchoredPosition({205, 0});

    // Fireworks over everything, and stars drifting down from the top of the screen.
    Node* fireworks = pop.AddChild("efx_starfirework");
    fireworks->SetAnchoredPosition({0, 290});
    panel.efx_starfirework = fireworks;
    struct Shell {
        const char* name;
        Vec2 at;
        std::string_view sprite;
        Color color;
        float cycle;
        uint32_t seed;
    };
    // The cycles differ, from 2.6 to 3.7 seconds, so the shells drift apart instead of bursting in
    // step. PlayOpenAnimation launches them in the order they are added here.
    for (const Shell& s :
         {Shell{"FireworkLeft", {-330, 230}, SpriteNames::EfxStar, Color::FromHex(0xFFD54A), 2.6f, 3},
          Shell{"FireworkRight", {330, 200}, SpriteNames::EfxFirework, Color::FromHex(0xFF7FB2), 3.1f, 5},
          Shell{"FireworkTop", {0, 470}, SpriteNames::EfxFirework, Color::FromHex(0x7FE8FF), 3.7f, 9},
          Shell{"FireworkLowLeft", {-400, 40}, SpriteNames::EfxFirework, Color::FromHex(0x9CFF8A), 2.9f, 13},
          Shell{
              "FireworkUpperRight", {300, 390}, SpriteNames::EfxStar, Color::FromHex(0xFFB35C), 3.4f, 17}}) {
        Node* shell = fireworks->AddChild(s.name);
        shell->SetAnchoredPosition(s.at);
        shell->AddComponent<ParticleEmitter>(Burst(s.sprite, s.color, s.cycle, s.seed));
    }
    Node* rain = pop.AddChild("efx_starfirework_loop");
    rain->SetAnchoredPosition({0, 1040});
    rain->AddComponent<ParticleEmitter>(StarRain());
    panel.efx_starfirework_loop = rain;
}

}  // namespace flasko
