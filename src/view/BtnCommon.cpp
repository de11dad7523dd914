/*
 * Builds the common button as a tree of named nodes and keeps its look in step with a few stored
 * settings. The component works through part pointers cached by FindParts; the look setters store
 * a value and then reapply it to whichever parts exist. Awake hooks up the click and pointer
 * listeners and sets the pulse id, so sound, press and pulse depend on it having run. Binding a
 * rewarded video adds a click listener and event bus registrations, and from then on the ad events
 * enable the button. Press and pulse both scale the ImgBtnAnimation node.
 */
#include "view/BtnCommon.h"

#include <algorithm>
#include <string>

#include "analytics/AnalyticManager.h"
#include "analytics/GAnalyticKey.h"
#include "engine/Button.h"
#include "engine/EventBus.h"
#include "engine/HorizontalLayout.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Tweens.h"
#include "profile/GameConfig.h"
#include "profile/SoundManager.h"
#include "view/NodeTweens.h"
#include "view/RewardedVideoAds.h"
#include "view/TextBase.h"
#include "view/UIExtension.h"

namespace flasko {

namespace {

constexpr flasko::Color kGameIconColor = flasko::Color::FromHex(0x123E20);
constexpr flasko::Color kGameIconDisabledColor = flasko::Color::FromHex(0x3E3E3E);
constexpr float kContentInsetText = 38;
constexpr float kContentInsetBoth = 127;
constexpr float kPressScale = 0.8f;
constexpr float kPressTime = 0.2f;
constexpr float kPulseScale = 1.1f;
constexpr float kPulseTime = 0.25f;
constexpr float kPulsePause = 1.5f;
constexpr float kTitleIconGap = 10;

// Null for Color::Other, which RefreshBtnType takes as the sign to leave the current background
// sprite alone.
const char* BackgroundSprite(BtnCommon::Color color) {
    switch (color) {
        case BtnCommon::Color::Yellow:
            return "btn_big_yellow";
        case BtnCommon::Color::Green:
            return "btn_big_green";
        case BtnCommon::Color::Blue:
            return "btn_big_blue";
        case BtnCommon::Color::White:
            return "btn_big_white";
        case BtnCommon::Color::Other:
            break;
    }
    return nullptr;
}

template <class T>
T* PartComponent(Node& root, std::string_view name) {
    Node* n = root.FindDeep(name);
    return n ? n->GetComponent<T>() : nullptr;
}

Node* StretchedButtonPart(Node& parent, std::string name) {
    Node* n = parent.AddChild(std::move(name));
    n->SetStretch();
    return n;
}

Image* AddButtonImage(Node& node, const std::string& sprite, flasko::Color color = flasko::Color::White()) {
    auto* image = node.AddComponent<Image>(sprite);
    image->SetColor(color);
    return image;
}

// A corner badge, centred on the corner of its parent a little inside it.
Node* CornerBadge(Node& parent, std::string name, Vec2 anchor, Vec2 size, Vec2 inset) {
    Node* n = parent.AddChild(std::move(name));
    n->SetAnchors(anchor, anchor);
    n->SetSizeDelta(size);
    n->SetAnchoredPosition(inset);
    return n;
}

// A label too long for its button (a long translation, a price beside its coin) shrinks to fit,
// down to this share of its size.
constexpr float kTitleMinShare = 0.55f;

// Title colours per background: white with a dark outline of the button's own colour, wide
// enough that the letters read against it (at least 5:1) rather than against the light face, or
// brown on the white button.
void StyleTitle(TextBase& title, BtnCommon::Color color, bool gameBtn) {
    // Clear means no outline: game, white and Other buttons leave it so and skip the outline calls
    // at the end.
    flasko::Color outline = flasko::Color::Clear();
    TextBase::TextColor textColor = TextBase::TextColor::White;
    if (gameBtn) {
        textColor = TextBase::TextColor::Green;
    } else {
        switch (color) {
            case BtnCommon::Color::Yellow:
                outline = flasko::Color::FromHex(0x9A5206);
                break;
            case BtnCommon::Color::Green:
                outline = flasko::Color::FromHex(0x1C6B2E);
                break;
            case BtnCommon::Color::Blue:
                outline = flasko::Color::FromHex(0x2459A8);
                break;
            case BtnCommon::Color::White:
                textColor = TextBase::TextColor::Brown;
                break;
            case BtnCommon::Color::Other:
                break;
        }
    }
    title.SetColorType(textColor);
    if (outline.a > 0) {
        title.SetOutlineColor(outline);
        title.SetOutlineWidth(5);
    }
}

}  // namespace

// --- building ---

Vec2 BtnCommon::DefaultRectSize(const Style& style) {
    // An explicit size counts only when both sides are positive: {200, 0} is ignored and the style
    // decides. The game button test comes before the size switch, so a small game button is still
    // 170 by 170.
    if (style.rectSize.x > 0 && style.rectSize.y > 0) return style.rectSize;
    if (style.isGameBtn) return {170, 170};
    switch (style.size) {
        case Size::Middle:
            return {380, 130};
        case Size::Small:
            return {300, 110};
        case Size::Big:
        case Size::Other:
            break;
    }
    return {460, 150};
}

// Creates the nodes first and adds the BtnCommon component last, so that its part lookup finds a
// complete tree. Sprites and sizes set on the way are starting values; the refresh calls at the
// end settle those that depend on colour, size and type.
BtnCommon* BtnCommon::Build(Node& parent, std::string name, const Style& style) {
    Node* root = parent.AddChild(std::move(name));
    const Vec2 size = DefaultRectSize(style);
    root->SetSizeDelta(size);

    Node* btn = StretchedButtonPart(*root, "Btn");
    btn->AddComponent<Button>();
    Node* anim = StretchedButtonPart(*btn, "ImgBtnAnimation");
    AddButtonImage(*StretchedButtonPart(*anim, "ImgBtnBg"),
                   style.isGameBtn ? "btn_small_green" : "btn_big_yellow");
    Node* overlay = StretchedButtonPart(*anim, "ImgBtnInteractable");
    AddButtonImage(*overlay, style.isGameBtn ? "btn_small_gray" : "btn_big_gray");
    overlay->SetActive(false);
    Node* custom = StretchedButtonPart(*anim, "ImgCustom");
    AddButtonImage(*custom, "");
    custom->SetActive(false);

    Node* content = StretchedButtonPart(*anim, "RTContentBg");
    Node* icon = content->AddChild("ImgIcon");
    icon->SetSizeDelta({96, 96});
    if (style.type == Type::Both) {
        // Left of the title, in the inset the layout leaves for it.
        icon->SetAnchors({0, 0.5f}, {0, 0.5f});
        // 127 / 2 + 14 puts the centre at 77.5, so an icon 96 wide spans 29.5 to 125.5 and ends
        // just short of the title area at 127.
        icon->SetAnchoredPosition({kContentInsetBoth / 2 + 14, 4});
    } else {
        icon->SetAnchoredPosition({0, 4});  // the bottom edge of the art is its shadow
    }
    AddButtonImage(*icon, style.icon)->SetPreserveAspect(true);

    Node* layout = StretchedButtonPart(*content, "LayoutContent");
    // Only the right inset is set here; the left one depends on the type and comes from
    // RefreshBtnIcon below.
    layout->SetOffsetMax({-kContentInsetText, 0});
    auto* row = layout->AddComponent<HorizontalLayout>();
    row->SetChildAlignment(ChildAlignment::MiddleCenter);
    row->SetForceExpandWidth(false);
    row->SetSpacing(kTitleIconGap);
    Node* titleIcon = layout->AddChild("ImgTitleIcon");
    titleIcon->SetSizeDelta({64, 64});
    AddButtonImage(*titleIcon, style.titleIcon)->SetPreserveAspect(true);
    titleIcon->SetActive(false);
    Node* titleNode = layout->AddChild("TextTitle");
    // The height stays as set here, 130 for a 150 high button. The width is a first value that
    // RefreshContentLayout replaces.
    titleNode->SetSizeDelta({size.x - 2 * kContentInsetText, size.y - 20});
    auto* title = titleNode->AddComponent<TextBase>();
    // The lower limit for shrinking follows the size: 44 may go down to 24.2, 50 to 27.5 and 56 to
    // 30.8.
    const float titleSize = style.size == Size::Small ? 44 : style.size == Size::Middle ? 50 : 56;
    title->SetFontSize(titleSize);
    title->SetFace(TextFace::Display);
    title->SetBestFit(titleSize * kTitleMinShare);
    StyleTitle(*title, style.color, style.isGameBtn);

    const float adSize = style.isGameBtn ? 56 : 64;
    Node* ad = CornerBadge(*anim, "ImgAd", {0, 1}, {adSize, adSize}, {adSize * 0.3f, -adSize * 0.3f});
    AddButtonImage(*ad, "ic_video")->SetPreserveAspect(true);
    ad->SetActive(false);

    Node* point = CornerBadge(*anim, "ImgPoint", {1, 1}, {64, 64}, {-14, -14});
    AddButtonImage(*point, "img_point");
    auto* pointText = StretchedButtonPart(*point, "TextPoint")->AddComponent<TextBase>();
    pointText->SetFontSize(38);
    pointText->SetBold(true);
    pointText->SetFace(TextFace::Display);
    pointText->SetBestFit(26);
    point->SetActive(false);

    auto* button = root->AddComponent<BtnCommon>();
    // Written straight to the fields rather than through the setters, so the refreshes below see
    // all four values in place.
    button->_isGameBtn = style.isGameBtn;
    button->_btnColor = style.color;
    button->_btnSize = style.size;
    button->_btnType = style.type;
    button->FindParts();  // Awake waits while the parent is inactive (inside a template)
    button->RefreshBtnType();
    button->RefreshBtnSize();
    button->RefreshBtnIcon();
    return button;
}

// Fills only the pointers that are still empty, so Build and Awake can both call it and parts
// already found are kept. A missing part stays null.
void BtnCommon::FindParts() {
    Node& root = *GetNode();
    if (!_btn) _btn = PartComponent<Button>(root, "Btn");
    if (!_btn) _btn = root.GetComponentInChildren<Button>(true);
    if (!_imgBtnAnimation) _imgBtnAnimation = root.FindDeep("ImgBtnAnimation");
    if (!_imgBtnBg) _imgBtnBg = PartComponent<Image>(root, "ImgBtnBg");
    if (!_imgCustom) _imgCustom = PartComponent<Image>(root, "ImgCustom");
    if (!_imgTitleIcon) _imgTitleIcon = PartComponent<Image>(root, "ImgTitleIcon");
    if (!_layoutContent) _layoutContent = root.FindDeep("LayoutContent");
    if (!_rtContentBg) _rtContentBg = root.FindDeep("RTContentBg");
    if (!_imgBtnInteractable) _imgBtnInteractable = PartComponent<Image>(root, "ImgBtnInteractable");
    if (!_imgIcon) _imgIcon = PartComponent<Image>(root, "ImgIcon");
    if (!_imgAd) _imgAd = PartComponent<Image>(root, "ImgAd");
    if (!_textTitle) _textTitle = PartComponent<TextBase>(root, "TextTitle");
    if (!_imgPoint) _imgPoint = PartComponent<Image>(root, "ImgPoint");
    if (!_textPoint) _textPoint = PartComponent<TextBase>(root, "TextPoint");
}

void BtnCommon::Awake() {
    FindParts();
    // A node named BtnPlay gets the id AniBreathBtnPlay. Until this line has run the id is empty,
    // and StartPulse and StopPulse do nothing.
    _aniName = "AniBreath" + GetNode()->Name();
    _adStatus = false;
    if (_btn) {
        _btn->AddClickListener([this] { OnClicked(); });
        _btn->AddPointerDownListener([this] { PressDown(); });
        _btn->AddPointerUpListener([this] { PressUp(); });
    }
    RefreshBtnType();
}

// Ends what could still act on this button after it is gone: the pulse by its id, the press tween,
// and the bus registrations, which hold `this`.
void BtnCommon::OnDestroy() {
    Tweens::Kill(*_aniName);
    _pressTween->Kill();
    UnregisterAdMessages();
}

// --- look ---

void BtnCommon::SetBtnColor(Color color) {
    _btnColor = color;
    RefreshBtnType();
}

void BtnCommon::SetBtnSize(Size size) {
    _btnSize = size;
    RefreshBtnSize();
}

void BtnCommon::SetBtnType(Type type) {
    _btnType = type;
    RefreshBtnIcon();
}

void BtnCommon::SetIsGameBtn(bool on) {
    _isGameBtn = on;
    RefreshBtnType();
}

void BtnCommon::RefreshBtnType() {
    if (!_imgBtnBg) return;
    if (_textTitle) _textTitle->SetFont(TextBase::TextFont::Bold);  // reads on the light faces
    // A game button returns early, so its _btnColor is stored but does not affect the background.
    if (_isGameBtn) {
        _imgBtnBg->SetSprite("btn_small_green");
        if (_imgIcon) _imgIcon->SetColor(kGameIconColor);
        if (_imgBtnInteractable) _imgBtnInteractable->SetSprite("btn_small_gray");
        return;
    }
    if (const char* sprite = BackgroundSprite(_btnColor)) _imgBtnBg->SetSprite(sprite);
    if (_imgBtnInteractable) _imgBtnInteractable->SetSprite("btn_big_gray");
}

void BtnCommon::RefreshBtnSize() {
    // Size::Other leaves the content margins and the icon as they are. The other sizes change only
    // those two, not the root's own rectangle.
    if (_btnSize == Size::Other) return;
    if (_rtContentBg) UIExtension::Border(*_rtContentBg, 0, 0, 0, 0);
    const float side = _btnSize == Size::Small ? 88 : 96;
    if (_imgIcon) _imgIcon->GetNode()->SetSizeDelta({side, side});
}

void BtnCommon::RefreshBtnIcon() {
    Node* icon = _imgIcon ? _imgIcon->GetNode() : nullptr;
    switch (_btnType) {
        case Type::Both:
            if (icon) icon->SetActive(true);
            if (_layoutContent) {
                _layoutContent->SetActive(true);
                UIExtension::Left(*_layoutContent, kContentInsetBoth);
            }
            break;
        case Type::Icon:
            if (icon) icon->SetActive(true);
            if (_layoutContent) _layoutContent->SetActive(false);
            break;
        case Type::Text:
            if (icon) icon->SetActive(false);
            if (_layoutContent) {
                _layoutContent->SetActive(true);
                UIExtension::Left(*_layoutContent, kContentInsetText);
            }
            break;
        case Type::Other:
            if (icon) icon->SetActive(true);
            break;
    }
    // Must come after the switch, since it measures the title area whose left inset may just have
    // changed.
    RefreshContentLayout();
}

void BtnCommon::SetShowAdIcon(bool show) {
    _showAdIcon = show;
    if (_imgAd) _imgAd->GetNode()->SetActive(show);
}

void BtnCommon::SetShowTitleIcon(bool show) {
    _showTitleIcon = show;
    if (_imgTitleIcon) _imgTitleIcon->GetNode()->SetActive(show);
    RefreshContentLayout();
}

// The title takes the content's width, less the title icon when that is shown.
void BtnCommon::RefreshContentLayout() {
    if (!_layoutContent || !_textTitle) return;
    const Vec2 area = _layoutContent->Size();
    float width = area.x;
    // On a 460 wide button a title alone gets 460 - 38 - 38 = 384. With the icon before it that is
    // 460 - 127 - 38 = 295, and a 64 wide title icon plus its gap of 10 leaves 221. The clamp
    // below covers buttons too narrow for all this.
    if (_showTitleIcon && _imgTitleIcon) width -= _imgTitleIcon->GetNode()->SizeDelta().x + kTitleIconGap;
    Node* title = _textTitle->GetNode();
    title->SetSizeDelta({std::max(width, 0.0f), title->SizeDelta().y});
}

void BtnCommon::SetCount(int count) {
    _count = count;
    if (_imgPoint) _imgPoint->GetNode()->SetActive(count > 0);
    // At 0 or less the badge is only hidden: its old text stays, and _count still holds the value
    // given.
    if (count > 0 && _textPoint) _textPoint->SetText(std::to_string(count));
}

void BtnCommon::Interactable(bool enable) {
    if (_btn) _btn->SetInteractable(enable);
    if (_imgBtnInteractable) _imgBtnInteractable->GetNode()->SetActive(!enable);
    // Enabling goes through RefreshBtnType because that restores the tint of a game button's icon,
    // which disabling replaced.
    if (enable) {
        RefreshBtnType();
    } else if (_isGameBtn && _imgIcon) {
        _imgIcon->SetColor(kGameIconDisabledColor);
    }
}

bool BtnCommon::IsInteractable() const {
    return _btn && _btn->Interactable();
}

// --- clicks ---

ListenerId BtnCommon::AddClickListener(std::function<void()> fn) {
    return _btn ? _btn->AddClickListener(std::move(fn)) : 0;
}

bool BtnCommon::RemoveClickListener(ListenerId id) {
    return _btn && _btn->RemoveClickListener(id);
}

void BtnCommon::Click() {
    if (_btn) _btn->Click();
}

void BtnCommon::OnClicked() {
    SoundManager::PlaySound(GameConfig::Temp_Btn_Sound);
    // One shot: Animated arms the flag and the next click clears it. A pulse started for a ready
    // video is ended by OnVideoClick instead.
    if (_stopPulseOnClick) {
        _stopPulseOnClick = false;
        StopPulse();
    }
}

void BtnCommon::PressDown() {
    if (_clickAnimation && Enabled()) PressTo(kPressScale);
}

void BtnCommon::PressUp() {
    // Not tied to the click animation setting or to Enabled, so a button switched off while held
    // down still returns to full size.
    PressTo(1);
}

void BtnCommon::PressTo(float scale) {
    Node* anim = _imgBtnAnimation;
    if (!anim) return;
    // The last press tween may still be running, and two at once would fight over the same scale.
    _pressTween->Kill();
    _pressTween = NodeTweens::LocalScale(*anim, Vec3(scale, scale, 0), kPressTime);
}

// --- rewarded video ---

void BtnCommon::AddRewardedVideoListener(RewardedVideoType type, std::function<void(bool)> callBack,
                                         bool haveAdAnimal) {
    // The click and bus handlers read the binding from these fields when they run, so binding
    // again just changes what the existing handlers see.
    _videoType = type;
    _videoCallBack = std::move(callBack);
    _haveAdAnimal = haveAdAnimal;
    _adStatus = true;
    AnalyticManager::Instance().LogEvent(GAnalyticKey::RewardedLog(type, AdStatus::UIShow));
    RegisterAdMessages();
    // The id stays non-zero until RemoveRewardedVideoListener, so binding again does not add a
    // second listener that would show the video twice per click.
    if (_btn && _videoClick == 0) _videoClick = _btn->AddClickListener([this] { OnVideoClick(); });
    const bool loaded = RewardedVideoAds::Instance().RewardedVideoLoaded();
    Interactable(loaded);
    if (loaded) {
        AnalyticManager::Instance().LogEvent(GAnalyticKey::RewardedLog(type, AdStatus::Ready));
        if (_haveAdAnimal) StartPulse();
    }
}

void BtnCommon::RemoveRewardedVideoListener() {
    _adStatus = false;
    UnregisterAdMessages();
    if (_btn && _videoClick != 0) _btn->RemoveClickListener(_videoClick);
    // Back to 0 so that a later binding adds its click listener again. The enabled state is not
    // touched here: a button that was grey for want of a video stays grey until
    // Interactable(true).
    _videoClick = 0;
    _videoCallBack = nullptr;
    StopPulse();
}

void BtnCommon::OnRewardedVideoLoaded(const GEvent_Ad_Rewarded_Video_Loaded&) {
    // The event alone is not enough: the ad service is asked again, so the button is enabled only
    // if a video is loaded at this moment.
    if (!_adStatus || !RewardedVideoAds::Instance().RewardedVideoLoaded()) return;
    AnalyticManager::Instance().LogEvent(GAnalyticKey::RewardedLog(_videoType, AdStatus::Ready));
    Interactable(true);
    if (_haveAdAnimal) StartPulse();
}

void BtnCommon::OnRewardedCheck(const GEvent_Ad_Rewarded_Check&) {
    // Unlike the loaded event, this can also disable the button, and it neither logs nor starts
    // the pulse.
    Interactable(RewardedVideoAds::Instance().RewardedVideoLoaded());
}

void BtnCommon::OnVideoClick() {
    if (!_adStatus) return;
    AnalyticManager::Instance().LogEvent(GAnalyticKey::RewardedLog(_videoType, AdStatus::Click));
    StopPulse();
    // The answer may come after the button is gone (its dialog closed while the video played).
    RewardedVideoAds::Instance().ShowRewardVideo(
        _videoType, [handle = GetNode()->Handle(), this](bool rewarded) {
            // The handle is tested first, because reading _videoCallBack goes through `this`,
            // which is valid only while the button lives. The copy below is needed because
            // RemoveRewardedVideoListener clears _videoCallBack, which would destroy the function
            // in the middle of its call.
            if (!handle || !*_videoCallBack) return;
            const std::function<void(bool)> callBack = _videoCallBack;  // it may unbind the button
            callBack(rewarded);
        });
}

void BtnCommon::RegisterAdMessages() {
    // The flag keeps each handler registered at most once, so repeated binding does not deliver an
    // event twice.
    if (_adRegistered) return;
    EventBus::Register(this, &BtnCommon::OnRewardedVideoLoaded);
    EventBus::Register(this, &BtnCommon::OnRewardedCheck);
    _adRegistered = true;
}

void BtnCommon::UnregisterAdMessages() {
    if (!_adRegistered) return;
    EventBus::UnRegister(this, &BtnCommon::OnRewardedVideoLoaded);
    EventBus::UnRegister(this, &BtnCommon::OnRewardedCheck);
    _adRegistered = false;
}

// --- pulse ---

void BtnCommon::Animated() {
    StartPulse();
    _stopPulseOnClick = true;
}

bool BtnCommon::IsPulsing() const {
    return !_aniName->empty() && Tweens::IsTweening(*_aniName);
}

void BtnCommon::StartPulse() {
    Node* anim = _imgBtnAnimation;
    if (!anim || _aniName->empty()) return;
    // A pulse with this id already exists and is set playing again, since a second sequence would
    // scale the same node against it.
    if (Tweens::IsTweening(*_aniName)) {
        Tweens::FirstById(*_aniName).Play();
        return;
    }
    const Vec3 own = GetNode()->LocalScale();
    const Vec3 big(own.x * kPulseScale, own.y * kPulseScale, 1);
    // One breath is two passes of 0.25 s, up to the larger scale (1.1 with the root at scale 1)
    // and back. Two breaths and the 1.5 s pause make a cycle of 2.5 s, repeated until the pulse is
    // stopped.
    auto breath = [anim, big] {
        return NodeTweens::LocalScale(*anim, big, kPulseTime)
            .SetEase(Ease::InOutQuad)
            .SetLoops(2, LoopType::Yoyo);
    };
    Tweens::NewSequence()
        .Append(breath())
        .Append(breath())
        .AppendInterval(kPulsePause)
        .SetLoops(-1)
        .SetId(*_aniName)
        .SetTarget(anim);
}

void BtnCommon::StopPulse() {
    if (_aniName->empty()) return;
    for (const Tween& t : Tweens::TweensById(*_aniName)) {
        // Rewound before it is killed, so the node goes back to the scale it had when the pulse
        // began; killing alone would leave it at whatever size it had reached.
        t.Rewind();
        t.Kill();
    }
}

}  // namespace flasko
