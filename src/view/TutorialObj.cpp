#include "view/TutorialObj.h"

#include <algorithm>

#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "profile/GLanguageKey.h"
#include "profile/LanguageManager.h"
#include "view/NodeTweens.h"

namespace flasko {

namespace {

void SetCaption(Node* node, std::string_view key) {
    if (!node) return;
    if (auto* text = node->GetComponent<Text>()) text->SetText(LanguageManager::Instance().GetText(key));
}

}  // namespace

void TutorialObj::SetState(int state) {
    Node* self = GetNode();
    switch (state) {
        case 0:
            self->SetAnchoredPosition({210, -385});
            PlaceCaptionAboveTubes();
            SetCaption(TextTutorialObj, GLanguageKey::game_guide_content_0);
            HandPulse();
            break;
        case 1:
            self->SetAnchoredPosition({-100, -385});
            PlaceCaptionAboveTubes();
            SetCaption(TextTutorialObj, GLanguageKey::game_guide_content_1);
            HandPulse();
            break;
        case 2:
            self->SetAnchoredPosition({0, 700});
            if (TextTutorialObj) {
                // Clear of the marks that show over the tubes once one is lifted, and of the
                // mouth of a tube tilted to pour, which rises above them.
                TextTutorialObj->SetAnchoredPosition({0, -112});
                TextTutorialObj->SetSizeDelta({740, 200});
                // The second level's hint is the longest text: a smaller size, as wide as the header's buttons allow.
                if (auto* text = TextTutorialObj->GetComponent<Text>()) text->SetFontSize(kHintFontSize);
            }
            SetCaption(TextTutorialObj, GLanguageKey::game_guide_content_2);
            Tweens::Kill(HandAniId);
            if (ImgHand) ImgHand->SetActive(false);
            break;
        default:
            return;
    }
    _state = state;
}

// The hand points up at a tube from below; the caption goes above the row in the middle of the
// screen, wherever the hand is, so it reads as the screen's caption and never hides the liquid.
void TutorialObj::PlaceCaptionAboveTubes() {
    if (!TextTutorialObj) return;
    const Vec2 self = GetNode()->AnchoredPosition();
    TextTutorialObj->SetSizeDelta(kCaptionSize);
    if (auto* text = TextTutorialObj->GetComponent<Text>()) text->SetFontSize(kCaptionFontSize);
    TextTutorialObj->SetAnchoredPosition({-self.x, kCaptionY - self.y});
}

void TutorialObj::HandPulse() {
    Node* self = GetNode();
    self->SetAnchoredPosition({self->AnchoredPosition().x, -385});
    Tweens::Kill(HandAniId);
    if (!ImgHand) return;
    ImgHand->SetActive(true);
    Node* hand = ImgHand;
    // From its resting place, also when a new state cut the previous pulse short mid-bob.
    const float restY = kHandOffset.y;
    hand->SetAnchoredPosition({hand->AnchoredPosition().x, restY});
    Tween bob = NodeTweens::AnchoredY(*hand, restY, restY + 20, 0.1f);
    bob.SetEase(Ease::Linear).SetLoops(8, LoopType::Yoyo);  // up and back, four times
    Sequence pulse = Tweens::NewSequence();
    pulse.Append(bob).AppendInterval(1).SetLoops(-1).SetId(HandAniId).SetTarget(hand);
}

void TutorialObj::OnDestroy() {
    Tweens::Kill(HandAniId);
}

void TutorialObj::BuildTemplate(Node& root) {
    root.SetSizeDelta({600, 400});
    auto* tutorial = root.AddComponent<TutorialObj>();

    Node* caption = root.AddChild("TextTutorialObj");
    caption->SetSizeDelta(kCaptionSize);
    caption->SetAnchoredPosition({0, kCaptionY});
    auto* text = caption->AddComponent<Text>();
    text->SetFontSize(kCaptionFontSize);
    text->SetBold(true);
    text->SetWrap(true);
    text->SetBestFit(kCaptionFontSize * 0.6f);
    text->SetOutlineColor(Color::FromHex(0x1B2540, 0.9f));
    text->SetOutlineWidth(5);
    tutorial->TextTutorialObj = caption;

    Node* hand = root.AddChild("ImgHand");
    hand->SetSizeDelta({170, 200});
    hand->SetAnchoredPosition(kHandOffset);
    hand->AddComponent<Image>("img_hand")->SetRaycastTarget(false);
    tutorial->ImgHand = hand;
}

}  // namespace flasko
