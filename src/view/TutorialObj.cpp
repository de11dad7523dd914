#include "view/TutorialObj.h"

#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "profile/GLanguageKey.h"
#include "profile/LanguageManager.h"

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
            KeepCaptionCentred();
            SetCaption(TextTutorialObj, GLanguageKey::game_guide_content_0);
            HandPulse();
            break;
        case 1:
            self->SetAnchoredPosition({-100, -385});
            KeepCaptionCentred();
            SetCaption(TextTutorialObj, GLanguageKey::game_guide_content_1);
            HandPulse();
            break;
        case 2:
            self->SetAnchoredPosition({0, 700});
            if (TextTutorialObj) {
                TextTutorialObj->SetAnchoredPosition({0, -200});
                TextTutorialObj->SetSizeDelta({675, 232});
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

// The hand points at a tube; the caption stays over the middle of the board.
void TutorialObj::KeepCaptionCentred() {
    if (!TextTutorialObj) return;
    TextTutorialObj->SetAnchoredPosition({-GetNode()->AnchoredPosition().x, 420});
}

void TutorialObj::HandPulse() {
    Node* self = GetNode();
    self->SetAnchoredPosition({self->AnchoredPosition().x, -385});
    Tweens::Kill(HandAniId);
    if (!ImgHand) return;
    ImgHand->SetActive(true);
    Node* hand = ImgHand;
    const float restY = hand->AnchoredPosition().y;
    auto getY = [hand] { return hand->AnchoredPosition().y; };
    auto setY = [hand](float y) { hand->SetAnchoredPosition({hand->AnchoredPosition().x, y}); };
    Tween bob = Tweens::FromTo<float>(getY, setY, restY, restY + 20, 0.1f);
    bob.SetEase(Ease::Linear).SetLoops(8, LoopType::Yoyo);  // up and back, four times
    Sequence pulse = Tweens::NewSequence();
    pulse.Append(bob).AppendInterval(1).SetLoops(-1).SetId(HandAniId).SetTarget(hand);
}

void TutorialObj::OnDestroy() { Tweens::Kill(HandAniId); }

void TutorialObj::RemapReferences(const CloneMap& map) {
    ImgHand = map.Remap(ImgHand);
    TextTutorialObj = map.Remap(TextTutorialObj);
}

void TutorialObj::BuildTemplate(Node& root) {
    root.SetSizeDelta({600, 400});
    auto* tutorial = root.AddComponent<TutorialObj>();

    Node* caption = root.AddChild("TextTutorialObj");
    caption->SetSizeDelta({760, 200});
    caption->SetAnchoredPosition({0, 420});
    auto* text = caption->AddComponent<Text>();
    text->SetFontSize(52);
    text->SetBold(true);
    text->SetWrap(true);
    text->SetOutlineColor(Color::FromHex(0x1B2540, 0.9f));
    text->SetOutlineWidth(5);
    tutorial->TextTutorialObj = caption;

    Node* hand = root.AddChild("ImgHand");
    hand->SetSizeDelta({170, 200});
    hand->SetAnchoredPosition({40, -40});
    hand->AddComponent<Image>("img_hand")->SetRaycastTarget(false);
    tutorial->ImgHand = hand;
}

}  // namespace flasko
