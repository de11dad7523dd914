/*
 * Puts the ads on the ad layer and keeps the game's sound and the inline ads in step with them.
 * The banner and the MREC are nodes made on first show and then switched on and off, each with its
 * own wanted flag. Full-screen ads are panels counted in _fullScreen: BeginFullScreen raises the
 * count and wraps the closing callback, which lowers it again. RegisterTemplates has to run before
 * anything is shown, since the show calls open what it registers.
 */
#include "platform/zyad/HouseAdOverlay.h"

#include "engine/Audio.h"
#include "engine/PanelManager.h"
#include "engine/ResourceLoader.h"
#include "platform/zyad/HouseAdConsent.h"
#include "platform/zyad/HouseAdInline.h"
#include "platform/zyad/HouseAdInterstitial.h"
#include "platform/zyad/HouseAdOpenApp.h"
#include "platform/zyad/HouseAdRewarded.h"
#include "profile/SoundManager.h"

namespace flasko {

namespace {

// Turns a position into a point in the parent, from {0, 0} at the bottom left to {1, 1} at the top
// right. A value outside the enum falls back to the bottom centre.
Vec2 Anchor(AdPosition position) {
    switch (position) {
        case AdPosition::BottomCenter:
            return {0.5f, 0};
        case AdPosition::Centered:
            return {0.5f, 0.5f};
        case AdPosition::TopCenter:
            return {0.5f, 1};
        case AdPosition::BottomLeft:
            return {0, 0};
        case AdPosition::BottomRight:
            return {1, 0};
        case AdPosition::CenterLeft:
            return {0, 0.5f};
        case AdPosition::CenterRight:
            return {1, 0.5f};
        case AdPosition::TopLeft:
            return {0, 1};
        case AdPosition::TopRight:
            return {1, 1};
    }
    return {0.5f, 0};
}

template <class Panel, class Data>
void Open(Data data) {
    PanelManager::Instance().Open<Panel>(PanelLayer::Ad, std::move(data));
}

}  // namespace

void HouseAdOverlay::RegisterTemplates() {
    ResourceLoader& loader = ResourceLoader::Instance();
    loader.Register(std::string(HouseAdBanner::TemplateName), &HouseAdBanner::BuildTemplate);
    loader.Register(std::string(HouseAdMrec::TemplateName), &HouseAdMrec::BuildTemplate);
    PanelManager& panels = PanelManager::Instance();
    panels.Register<HouseAdInterstitial>(&HouseAdInterstitial::BuildTemplate);
    panels.Register<HouseAdRewarded>(&HouseAdRewarded::BuildTemplate);
    panels.Register<HouseAdOpenApp>(&HouseAdOpenApp::BuildTemplate);
    panels.Register<HouseAdConsent>(&HouseAdConsent::BuildTemplate);
}

// --- banner and MREC ---

Node* HouseAdOverlay::Inline(NodeHandle& handle, std::string_view templateName, AdPosition position) {
    // The node is reused as long as the handle still gives one; otherwise a new one is made, so
    // callers get a node either way.
    Node* node = handle.Get();
    if (!node) {
        Node& layer = PanelManager::Instance().LayerRoot(PanelLayer::Ad);
        node = ResourceLoader::Instance().Instantiate(templateName, layer);
        // Beside the game, so below any full-screen ad on the same layer.
        node->SetAsFirstSibling();
        handle = node->Handle();
    }
    // Set on every show, so an ad shown again can move. The zero position also clears the offset
    // ShowMrec may have added.
    const Vec2 anchor = Anchor(position);
    node->SetAnchors(anchor, anchor);
    node->SetPivot(anchor);
    node->SetAnchoredPosition({0, 0});
    return node;
}

// A full-screen ad covers the whole screen, as on a phone: the banner and the MREC wait under it
// undrawn and come back with its close.
void HouseAdOverlay::RefreshInline() {
    // Being wanted and being drawn are kept apart: a banner shown or hidden during a full-screen
    // ad just changes its flag, and the close of that ad applies it.
    if (Node* node = _banner.Get()) node->SetActive(_bannerOn && _fullScreen == 0);
    if (Node* node = _mrec.Get()) node->SetActive(_mrecOn && _fullScreen == 0);
}

void HouseAdOverlay::ShowBanner(AdPosition position, Action clicked) {
    Node* node = Inline(_banner, HouseAdBanner::TemplateName, position);
    if (auto* banner = node->GetComponent<HouseAdBanner>()) banner->OnClicked = std::move(clicked);
    _bannerOn = true;
    RefreshInline();
}

void HouseAdOverlay::HideBanner() {
    _bannerOn = false;
    RefreshInline();
}

// Stays true while a full-screen ad covers the banner, as the flag and not the node's active state
// is asked.
bool HouseAdOverlay::BannerShowing() const {
    return _bannerOn && _banner.Get();
}

void HouseAdOverlay::ShowMrec(AdPosition position, Action clicked) {
    Node* node = Inline(_mrec, HouseAdMrec::TemplateName, position);
    // At the bottom it stands on the banner's band rather than over the banner.
    if (Anchor(position).y == 0) node->SetAnchoredPosition({0, HouseAdBanner::Height});
    if (auto* mrec = node->GetComponent<HouseAdMrec>()) mrec->OnClicked = std::move(clicked);
    _mrecOn = true;
    RefreshInline();
}

void HouseAdOverlay::HideMrec() {
    _mrecOn = false;
    RefreshInline();
}

bool HouseAdOverlay::MrecShowing() const {
    return _mrecOn && _mrec.Get();
}

// --- full screen ---

HouseAdOverlay::Action HouseAdOverlay::BeginFullScreen(Action closed) {
    // Only the first ad saves the sound state. A second one opened over it would read the sound
    // already switched off, and the game would stay silent after both had closed.
    if (_fullScreen++ == 0) {
        if (Audio* audio = SoundManager::GetAudio()) {
            _soundWasOn = audio->Enabled();
            audio->SetEnabled(false);
        }
        RefreshInline();
    }
    // The weak pointer keeps an open ad from holding the overlay alive. Sound and inline ads are
    // restored before the caller's callback runs, so that callback may start another full-screen
    // ad, which then saves the right sound state.
    return [weak = weak_from_this(), closed = std::move(closed)] {
        if (auto self = weak.lock()) self->EndFullScreen();
        if (closed) closed();
    };
}

void HouseAdOverlay::EndFullScreen() {
    // At zero this returns before the decrement, so the count can't go negative. Going from 2 to 1
    // changes nothing else; going from 1 to 0 restores the sound and the inline ads.
    if (_fullScreen <= 0 || --_fullScreen > 0) return;
    if (Audio* audio = SoundManager::GetAudio()) audio->SetEnabled(_soundWasOn);
    RefreshInline();
}

void HouseAdOverlay::ShowInterstitial(const std::string& unitId, float closeAfterSeconds, Action clicked,
                                      Action closed) {
    HouseAdInterstitialData data;
    data.UnitId = unitId;
    data.CloseAfterSeconds = closeAfterSeconds;
    data.OnClicked = std::move(clicked);
    // Runs before the panel opens, so the sound is off and the inline ads are hidden by then.
    data.OnClosed = BeginFullScreen(std::move(closed));
    Open<HouseAdInterstitial>(std::move(data));
}

void HouseAdOverlay::ShowRewarded(const std::string& unitId, float videoSeconds, Action clicked,
                                  Action rewarded, Action closed) {
    HouseAdRewardedData data;
    data.UnitId = unitId;
    data.VideoSeconds = videoSeconds;
    data.OnClicked = std::move(clicked);
    // Passed on unwrapped: earning the reward doesn't end the ad, and only the closing callback
    // touches the count.
    data.OnRewarded = std::move(rewarded);
    data.OnClosed = BeginFullScreen(std::move(closed));
    Open<HouseAdRewarded>(std::move(data));
}

void HouseAdOverlay::ShowOpenApp(Action closed) {
    HouseAdOpenAppData data;
    data.OnClosed = BeginFullScreen(std::move(closed));
    Open<HouseAdOpenApp>(std::move(data));
}

// Not counted as a full-screen ad, so the sound and the inline ads stay as they are while the form
// is open.
void HouseAdOverlay::ShowConsent(std::function<void(std::optional<bool>)> dismissed) {
    HouseAdConsentData data;
    data.OnDismissed = std::move(dismissed);
    Open<HouseAdConsent>(std::move(data));
}

}  // namespace flasko
