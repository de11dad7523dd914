/*
 * Plays a gift box opening, swaps the box for the reward and closes the dialog when the reward has
 * been handed over. The first-victory mode waits for a rewarded video's answer, which reaches
 * OnClaim from the claim button or from the gift, while the new-skin mode starts the opening at
 * once. From there the steps are delays on one shared timer scope: Reveal after the clip's length,
 * ShowFinishButton later. Ending flies a skin's cell to the navigation target and then closes,
 * whereas a coin reward closes from the callback handed to AddCoin. OnPopClose stops the timers
 * and kills the endless tweens.
 */
#include "profile/PanelPopRewardCommon.h"

#include <string>
#include <vector>

#include "analytics/AnalyticManager.h"
#include "analytics/GAnalyticKey.h"
#include "engine/BrioLog.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/ClipPlayer.h"
#include "engine/Image.h"
#include "engine/PanelManager.h"
#include "engine/Tweens.h"
#include "profile/CoinManager.h"
#include "profile/GLanguageKey.h"
#include "profile/LanguageManager.h"
#include "profile/SoundManager.h"
#include "profile/StatusManager.h"
#include "view/BtnCommon.h"
#include "view/CellTheme.h"
#include "view/NodeTweens.h"
#include "view/RewardedVideoAds.h"
#include "view/SpriteNames.h"
#include "view/TextBase.h"

namespace flasko {

namespace {

constexpr std::string_view kBoxGetSound = "box_get";
constexpr std::string_view kAwardSound = "award";
constexpr std::string_view kFirstSpecialTips = "PanelPopFirstSpecialTips";
constexpr float kShakeAngle = 5;
constexpr float kShakeStep = 0.1f;
constexpr float kShakePause = 0.2f;
constexpr float kLightTurn = 180;

// The gift box opening: the box squashes and springs, the lid pops off up and to the side and
// fades, a flash swells behind it. Times in seconds; the clip's length is the opening's length,
// short enough that the reward shows before the coins are paid a second after the claim.
Clip GiftOpenClip() {
    Clip clip;
    clip.name = std::string(PanelPopRewardCommon::OpenClip);
    // Keys are pairs of time and value. The paths are the names BuildTemplate gives the box's
    // children, and the empty path is the box node itself, so renaming a child means renaming its
    // tracks.
    auto track = [&clip](const char* path, ClipProperty p, std::vector<ClipKey> keys) {
        clip.tracks.push_back({path, p, std::move(keys)});
    };
    // Width and height move in opposition, 1.1 against 0.86 at 0.09 and 0.92 against 1.1 at 0.2,
    // which reads as a squash and a spring; both are back at 1 by 0.4.
    track("", ClipProperty::ScaleX, {{0, 1}, {0.09f, 1.1f}, {0.2f, 0.92f}, {0.31f, 1.04f}, {0.4f, 1}});
    track("", ClipProperty::ScaleY, {{0, 1}, {0.09f, 0.86f}, {0.2f, 1.1f}, {0.31f, 0.97f}, {0.4f, 1}});
    // The closed box is exchanged for the open box and the lid between 0.19 and 0.2, as the height
    // peaks, so the eye does not catch the swap.
    track("ImgGiftBox", ClipProperty::Alpha, {{0, 1}, {0.19f, 1}, {0.2f, 0}});
    track("ImgGiftOpen", ClipProperty::Alpha, {{0, 0}, {0.19f, 0}, {0.2f, 1}});
    track("ImgGiftLid", ClipProperty::Alpha, {{0, 0}, {0.19f, 0}, {0.2f, 1}, {0.54f, 1}, {0.7f, 0}});
    // Starts from 48, the height at which the template places the lid, and holds it until the swap
    // at 0.2; the two values have to change together.
    track("ImgGiftLid", ClipProperty::AnchoredY, {{0, 48}, {0.2f, 48}, {0.39f, 250}, {0.7f, 340}});
    track("ImgGiftLid", ClipProperty::AnchoredX, {{0, 0}, {0.2f, 0}, {0.7f, 150}});
    track("ImgGiftLid", ClipProperty::RotationZ, {{0, 0}, {0.2f, 0}, {0.7f, -40}});
    track("ImgGiftFlash", ClipProperty::Alpha, {{0, 0}, {0.18f, 0}, {0.25f, 1}, {0.7f, 0}});
    track("ImgGiftFlash", ClipProperty::ScaleX, {{0, 0.2f}, {0.18f, 0.2f}, {0.39f, 1.3f}, {0.7f, 1.7f}});
    track("ImgGiftFlash", ClipProperty::ScaleY, {{0, 0.2f}, {0.18f, 0.2f}, {0.39f, 1.3f}, {0.7f, 1.7f}});
    return clip;
}

// The analytics number of a reward's kind: 0 for coins, then tube, background, plug.
int RewardKindNumber(ThemeManager::Type type) {
    // The kinds without a number of their own are listed instead of using a default, so a compiler
    // that checks enum switches can point out a newly added kind.
    switch (type) {
        case ThemeManager::Type::Tube:
            return 1;
        case ThemeManager::Type::Bg:
            return 2;
        case ThemeManager::Type::Plug:
            return 3;
        case ThemeManager::Type::All:
        case ThemeManager::Type::Coin:
            break;
    }
    return 0;
}

// Works on its own copy of the list and hands the result to `store`. A short list grows to reach
// the index: index 5 on a list of 3 makes it 6 long, with 3 and 4 still locked. A negative index
// stores nothing.
void Unlock(std::vector<bool> list, int index, void (*store)(const std::vector<bool>&)) {
    if (index < 0) return;
    if (static_cast<size_t>(index) >= list.size()) list.resize(static_cast<size_t>(index) + 1, false);
    list[static_cast<size_t>(index)] = true;
    store(list);
}

Image* AddImage(Node& parent, const char* name, Vec2 size, Vec2 position, std::string_view sprite) {
    Node* n = parent.AddChild(name);
    n->SetSizeDelta(size);
    n->SetAnchoredPosition(position);
    auto* image = n->AddComponent<Image>(std::string(sprite));
    // The pictures must not catch presses; the gift's presses belong to the button node they lie
    // on.
    image->SetRaycastTarget(false);
    return image;
}

void ShowNode(Node* n, bool on) {
    if (n) n->SetActive(on);
}

}  // namespace

ClipPlayer* PanelPopRewardCommon::GiftClip() const {
    return GiftBoxAnim ? GiftBoxAnim->GetComponent<ClipPlayer>() : nullptr;
}

// Without a clip this is 0, so Reveal is then scheduled with no wait for an opening.
float PanelPopRewardCommon::OpenDuration() const {
    const ClipPlayer* clip = GiftClip();
    return clip ? clip->Duration(OpenClip) : 0;
}

void PanelPopRewardCommon::OnPopOpen() {
    const PanelPopRewardCommonData& data = Data();
    LanguageManager& texts = LanguageManager::Instance();
    const bool firstVictory = data.panelType == RewardPanelType::FirstVictory;

    if (firstVictory) {
        BtnClaim->AddRewardedVideoListener(
            RewardedVideoType::FirstVictory, [this](bool completed) { OnClaim(completed); }, true);
        // The id is kept so that OnClaim can take the listener off again.
        _giftClick = BtnGift->AddClickListener([this] { OnGiftClick(); });
    } else {
        BtnClaim->SetBtnType(BtnCommon::Type::Text);
    }
    CoinManager::Instance().RefreshShowState(false, false);

    // The opening: nothing revealed yet, the box closed.
    ShowNode(Cell->GetNode(), false);
    ShowNode(ImgBgLightA, false);
    ShowNode(ImgBgLightB, false);
    ShowNode(GiftBoxAnim, true);
    // Applies the clip's first keys, which hide the open box, the lid and the flash; the template
    // itself leaves them all visible over one another.
    if (ClipPlayer* clip = GiftClip()) clip->Sample(OpenClip, 0);
    // With no video to wait for, the reveal is timed from the opening of the dialog; in the
    // first-victory mode OnClaim schedules it instead.
    if (!firstVictory) _timers->Delay(OpenDuration(), [this] { Reveal(); });

    BtnClaim->TextTitle()->SetText(texts.GetText(GLanguageKey::common_claim));
    ShowNode(BtnNav, false);
    ShowNode(TextInfo->GetNode(), false);
    if (firstVictory) {
        SetTitleKey(GLanguageKey::first_victory_title);
        TextDes->SetText(texts.GetText(GLanguageKey::first_victory_Des));
        BtnClaim->SetShowAdIcon(true);
        ShowNode(BtnGift->GetNode(), true);
        Node& box = *BtnGift->GetNode();
        auto turn = [&box](float angle) {
            return NodeTweens::LocalRotation(box, angle, kShakeStep).SetEase(Ease::InOutQuad);
        };
        // One round is five turns of 0.1 and a pause of 0.2, so 0.7 in all. It repeats without end
        // until it is killed by its id, in OnClaim or in OnPopClose.
        Tweens::NewSequence()
            .Append(turn(kShakeAngle))
            .Append(turn(-kShakeAngle))
            .Append(turn(kShakeAngle))
            .Append(turn(-kShakeAngle))
            .Append(turn(0))
            .AppendInterval(kShakePause)
            .SetLoops(-1)
            .SetId(std::string(ShakeId))
            .SetTarget(&box);
    } else if (data.panelType == RewardPanelType::ThemeGet) {
        // Nothing is claimed in this mode, so the button stays hidden until ShowFinishButton
        // brings it back as the way out. PayReward is not run either, as only OnClaim calls it.
        ShowNode(BtnClaim->GetNode(), false);
        ShowNode(BtnClose->GetNode(), false);
        SetTitleKey(GLanguageKey::reward_new_theme);
        ShowNode(TextDes->GetNode(), false);
        _timers->Delay(ThemeSoundDelay, [] { SoundManager::PlaySound(kBoxGetSound); });
        // The clip starts now and lasts 0.7, the time for which Reveal was scheduled above; the
        // award sound follows at 1.5 and the finishing button at 2.
        PlayOpen();
    }

    // The cell is filled while it is still hidden, so Reveal only has to scale it up. For coins
    // the index field carries the amount.
    if (data.rewardType == ThemeManager::Type::Coin) {
        Cell->ShowCoins(data.rewardIndex);
    } else {
        Cell->InitData(*_loader, data.rewardIndex, data.rewardType, CellTheme::Type::Unlock);
    }
    if (data.panelType == RewardPanelType::ThemeGet) {
        _timers->Delay(AwardSoundDelay, [] { SoundManager::PlaySound(kAwardSound); });
        _timers->Delay(FinishDelay, [this] { ShowFinishButton(); });
    }
}

// The gift is a second way to the same video as the claim button, and both answers end in OnClaim.
void PanelPopRewardCommon::OnGiftClick() {
    AnalyticManager::Instance().LogEvent(
        GAnalyticKey::RewardedLog(RewardedVideoType::FirstVictory, AdStatus::Click));
    // The answer may come after the dialog has gone.
    RewardedVideoAds::Instance().ShowRewardVideo(RewardedVideoType::FirstVictory,
                                                 [this, self = GetNode()->Handle()](bool completed) {
                                                     if (self) OnClaim(completed);
                                                 });
}

void PanelPopRewardCommon::OnClaim(bool completed) {
    // A skipped video leaves the gift as it is; a second answer (both buttons) pays nothing more.
    if (!completed || _claimed) return;
    // Set before anything is paid, so that an answer arriving later stops at the check above.
    _claimed = true;
    ShowNode(BtnClose->GetNode(), false);
    ShowNode(BtnClaim->GetNode(), false);
    ShowNode(TextDes->GetNode(), false);
    BtnGift->RemoveClickListener(_giftClick);
    _giftClick = 0;
    BtnGift->SetInteractable(false);
    if (!StatusManager::FirstFirstVictoryRewardShown()) StatusManager::SetFirstFirstVictoryRewardShown(true);
    // A skin is stored right here, ahead of the animation; coins only get their delay started.
    PayReward();

    PlayOpen();
    // The shake can be stopped at any angle, so the gift is set upright afterwards. In the other
    // order the running loop could tilt it again.
    Tweens::Kill(ShakeId);
    BtnGift->GetNode()->SetLocalRotation(0);
    // The reveal starts at 0.7, the box fades for 0.05 and the cell grows for 0.2, so the reward
    // is fully shown at 0.95, just before the coins are paid at 1.
    _timers->Delay(OpenDuration(), [this] { Reveal(); });

    AnalyticManager::Instance().LogEvent(GAnalyticKey::get_theme_success, "type",
                                         std::to_string(RewardKindNumber(Data().rewardType)), "way",
                                         "daily1win");
    BrioLog::Log(*this, "Get Theme Analytic", "daily1win");
    _timers->Delay(FinishDelay, [this] { ShowFinishButton(); });
}

void PanelPopRewardCommon::PayReward() {
    const PanelPopRewardCommonData& data = Data();
    switch (data.rewardType) {
        case ThemeManager::Type::Tube:
            Unlock(StatusManager::UnlockTubeList(), data.rewardIndex, &StatusManager::SetUnlockTubeList);
            break;
        case ThemeManager::Type::Bg:
            Unlock(StatusManager::UnlockBgList(), data.rewardIndex, &StatusManager::SetUnlockBgList);
            break;
        case ThemeManager::Type::Plug:
            Unlock(StatusManager::UnlockPlugList(), data.rewardIndex, &StatusManager::SetUnlockPlugList);
            break;
        case ThemeManager::Type::Coin: {
            const int amount = data.rewardIndex;
            _timers->Delay(PayDelay, [this, amount] {
                // The callback is what closes the dialog for a coin reward. It checks the node's
                // handle before using `this`, because the dialog may be gone when the coins have
                // landed.
                CoinManager::Instance().AddCoin(
                    amount, CoinPath::iaa, true,
                    [this, self = GetNode()->Handle()] {
                        if (self) Close();
                    },
                    true, CoinGetPath::daily1win);
            });
            break;
        }
        case ThemeManager::Type::All:
            break;
    }
}

void PanelPopRewardCommon::PlayOpen() {
    if (ClipPlayer* clip = GiftClip()) clip->Play(OpenClip);
}

// Runs in two stages: the box fades out first, then the light fades in and the cell grows in its
// place. Light and cell are made invisible, by alpha 0 and scale 0, before their nodes are
// switched on, so neither shows for a moment at full strength.
void PanelPopRewardCommon::Reveal() {
    auto* light = ImgBgLightA->GetComponent<Image>();
    light->SetColor(Color::White().WithAlpha(0));
    ShowNode(ImgBgLightA, true);
    Node& cell = *Cell->GetNode();
    cell.SetLocalScale(0);
    ShowNode(&cell, true);
    // Needs the CanvasGroup the template puts on the box, which fades all its pictures as one.
    NodeTweens::GroupAlpha(*GiftBoxAnim, 0, RevealFade);
    _timers->Delay(RevealFade, [this, light] {
        ShowNode(GiftBoxAnim, false);
        NodeTweens::FadeTo(*light, 1, LightFadeIn);
        ImgBgLightA->SetLocalRotation(0);
        // Turns without end; OnPopClose kills it through its target node.
        NodeTweens::LocalRotation(*ImgBgLightA, kLightTurn, LightTurnTime).SetEase(Ease::Linear).SetLoops(-1);
        NodeTweens::LocalScale(*Cell->GetNode(), Vec3(1, 1, 1), CellPopTime);
    });
}

// Turns the claim button into a plain finishing button. The video listener has to go first, or a
// press would ask for another video instead of ending the dialog.
void PanelPopRewardCommon::ShowFinishButton() {
    BtnClaim->RemoveRewardedVideoListener();
    // An earlier finishing listener is replaced, so that a repeated call does not leave one press
    // running Ending twice.
    if (_finishClick) BtnClaim->RemoveClickListener(_finishClick);
    BtnClaim->SetShowAdIcon(false);
    BtnClaim->SetBtnType(BtnCommon::Type::Text);
    BtnClaim->Interactable(true);
    ShowNode(BtnClaim->GetNode(), true);
    _finishClick = BtnClaim->AddClickListener([this] {
        // Hidden before the ending starts, so a second press cannot start it again.
        ShowNode(BtnClaim->GetNode(), false);
        Ending();
    });
}

void PanelPopRewardCommon::Ending() {
    // A coin reward ends when its coin dialog closes this one.
    if (Data().rewardType == ThemeManager::Type::Coin) return;
    // The lights may carry no picture, hence the check before fading.
    for (Node* light : {ImgBgLightA, ImgBgLightB}) {
        if (auto* image = light->GetComponent<Image>()) NodeTweens::FadeTo(*image, 0, EndingTime);
    }
    Node& cell = *Cell->GetNode();
    // Shrinking and flying share one duration and one easing, so the cell vanishes exactly as it
    // reaches the target.
    NodeTweens::LocalScale(cell, Vec3(0, 0, 0), EndingTime).SetEase(Ease::InCubic);
    // The target was hidden when the dialog opened and appears only as the flight begins. Both
    // callbacks test the handle first, since they use `this`.
    NodeTweens::WorldPosition(cell, BtnNav->WorldPosition(), EndingTime)
        .SetEase(Ease::InCubic)
        .OnStart([this, self = GetNode()->Handle()] {
            if (self) ShowNode(BtnNav, true);
        })
        .OnComplete([this, self = GetNode()->Handle()] {
            if (self) Close();
        });
}

// The delays capture `this` and the light and shake tweens loop forever, so both must be ended
// here. The reward's sprites are handed back through the loader.
void PanelPopRewardCommon::OnPopClose() {
    _timers->StopAll();
    _loader->Recycle();
    Tweens::Kill(ShakeId);
    for (Node* n :
         {ImgBgLightA.Get(), ImgBgLightB.Get(), GiftBoxAnim.Get(), Cell->GetNode(), BtnGift->GetNode()})
        Tweens::KillTarget(n);
    CoinManager::Instance().RefreshShowState(false, false);
    PanelManager& panels = PanelManager::Instance();
    for (Panel* p : panels.OpenPanels()) {
        if (p->GetNode()->Name() == kFirstSpecialTips) panels.Close(p);
    }
}

// --- the template ---

void PanelPopRewardCommon::BuildTemplate(Node& root, PanelPopRewardCommon& panel) {
    // No card: the board behind steps back further instead.
    BuildFrame(root, panel, {.size = {1000, 1400}, .card = false, .deepDim = 0.3f});
    panel.TextTitle->SetFontSize(80);
    panel.TextTitle->SetColorType(TextBase::TextColor::Yellow);
    panel.TextTitle->SetOutlineColor(Color::FromHex(0x7A3A06));
    panel.TextTitle->SetOutlineWidth(7);
    // No card here: the title gets the whole width, under the close button rather than beside it.
    Node* title = panel.TextTitle->GetNode();
    title->SetSizeDelta({-40, title->SizeDelta().y});
    title->SetAnchoredPosition({0, -150});
    Node& content = *panel.Content;

    // Lights, gift and cell share this centre, so the reward appears exactly where the box stood.
    const Vec2 stage{0, 140};
    panel.ImgBgLightB = AddImage(content, "ImgBgLightB", {760, 760}, stage, SpriteNames::LightB)->GetNode();
    panel.ImgBgLightA = AddImage(content, "ImgBgLightA", {1000, 1000}, stage, SpriteNames::LightA)->GetNode();

    Node* gift = content.AddChild("BtnGift");
    gift->SetSizeDelta({440, 440});
    gift->SetAnchoredPosition(stage);
    // An invisible picture that gives the button its press area, since the visible ones and the
    // box's group let presses through.
    auto* giftHit = gift->AddComponent<Image>();
    giftHit->SetColor(Color::Clear());
    panel.BtnGift = gift->AddComponent<Button>();
    Node* box = gift->AddChild("GiftBoxAnim");
    box->SetStretch();
    box->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    // These child names are the paths the tracks of GiftOpenClip look for.
    AddImage(*box, "ImgGiftFlash", {560, 560}, {0, 70}, SpriteNames::GiftFlash);
    // The open box and the lid are the closed box's two parts, in its place and at its scale.
    AddImage(*box, "ImgGiftOpen", {342, 285}, {0, -67.5f}, SpriteNames::GiftOpen);
    // The closed box and the open one stand on the same line: -20 less half of 380 is -210, and so
    // is -67.5 less half of 285. Moving one alone makes the box jump at the swap.
    AddImage(*box, "ImgGiftBox", {380, 380}, {0, -20}, SpriteNames::GiftBox);
    AddImage(*box, "ImgGiftLid", {380, 142.5f}, {0, 48}, SpriteNames::GiftLid);
    box->AddComponent<ClipPlayer>()->AddClip(GiftOpenClip());
    panel.GiftBoxAnim = box;

    // The enlargement sits on a holder so that the cell's own scale stays free for the animations,
    // which run it between 0 and 1; at 1 the cell shows at 1.3.
    Node* holder = content.AddChild("CellHolder");
    holder->SetAnchoredPosition(stage);
    holder->SetLocalScale(1.3f);
    Node* cell = holder->AddChild("CellTheme");
    CellTheme::BuildTemplate(*cell);
    panel.Cell = cell->GetComponent<CellTheme>();

    Node* des = content.AddChild("TextDes");
    des->SetSizeDelta({860, 200});
    des->SetAnchoredPosition({0, -250});
    panel.TextDes = des->AddComponent<TextBase>("", TextBase::TextColor::White);
    panel.TextDes->SetFontSize(52);
    panel.TextDes->SetWrap(true);
    panel.TextDes->SetOutlineColor(Color::FromHex(0x141D3D, 0.8f));
    panel.TextDes->SetOutlineWidth(3);

    BtnCommon::Style claim;
    claim.color = BtnCommon::Color::Green;
    claim.size = BtnCommon::Size::Big;
    claim.type = BtnCommon::Type::Text;
    claim.rectSize = {560, 170};
    panel.BtnClaim = BtnCommon::Build(content, "BtnClaim", claim);
    panel.BtnClaim->GetNode()->SetAnchoredPosition({0, -470});

    Node* info = content.AddChild("TextInfo");
    info->SetSizeDelta({860, 80});
    info->SetAnchoredPosition({0, -600});
    panel.TextInfo = info->AddComponent<TextBase>("", TextBase::TextColor::White);
    panel.TextInfo->SetFontSize(40);

    // Where a new skin flies to: the theme button's place at the top left of the screen.
    BtnCommon::Style nav;
    nav.isGameBtn = true;
    nav.type = BtnCommon::Type::Icon;
    nav.size = BtnCommon::Size::Small;
    nav.icon = std::string(SpriteNames::IconTheme);
    nav.rectSize = {130, 130};
    // Built under the root rather than the content, since it is pinned to the top left corner, 100
    // in and 137 down. It gets no listener here and serves as the point the cell flies to.
    BtnCommon* navBtn = BtnCommon::Build(root, "BtnNav", nav);
    Node* navNode = navBtn->GetNode();
    navNode->SetAnchors({0, 1}, {0, 1});
    navNode->SetAnchoredPosition({100, -137});
    panel.BtnNav = navNode;
}

}  // namespace flasko
