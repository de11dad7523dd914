/*
 * Builds the node tree shared by the dialogs and drives their opening and closing. OnOpen puts the
 * parts in their starting state, starts the pop-in and then hands over to the dialog's OnPopOpen;
 * PlayCloseAnimation runs the reverse and reports through its callback, and OnClose stops what is
 * still moving before OnPopClose. The running animation is held in _popTween, so that closing can
 * cut an unfinished pop-in short. Parts are checked for null before they are animated.
 */
#include "view/PanelPopBase.h"

#include <cmath>

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Tweens.h"
#include "profile/LanguageManager.h"
#include "view/BtnCommon.h"
#include "view/NodeTweens.h"
#include "view/SpriteNames.h"
#include "view/TextBase.h"

namespace flasko {

namespace {

// The size matters only as a proportion: CardSprite compares height over width, not the pixels.
struct CardVariant {
    std::string_view sprite;
    Vec2 size;
};
constexpr CardVariant kCards[] = {
    {SpriteNames::PopCard, {900, 1000}},
    {SpriteNames::PopCardShort, {900, 640}},
    {SpriteNames::PopCardTall, {900, 1320}},
};

constexpr float kBaseTitleBand = 150;  // the card's title band, drawn in each variant
constexpr float kCloseSize = 110;

}  // namespace

// Compares logarithms of height over width, so that a card twice too tall counts as far off as one
// half as tall. A 900 x 700 card gives -0.25, against 0.11, -0.34 and 0.38 for the variants in
// order, so the short one wins. Sides below 1 count as 1, which keeps the division and the
// logarithm defined; on a tie the earlier variant stays.
std::string_view PanelPopBase::CardSprite(Vec2 size) {
    const float shape = std::log(std::max(size.y, 1.0f) / std::max(size.x, 1.0f));
    std::string_view best = kCards[0].sprite;
    float bestDistance = 1e9f;
    for (const CardVariant& c : kCards) {
        const float d = std::fabs(std::log(c.size.y / c.size.x) - shape);
        if (d < bestDistance) {
            bestDistance = d;
            best = c.sprite;
        }
    }
    return best;
}

void PanelPopBase::BuildFrame(Node& root, PanelPopBase& panel, const FrameOptions& options) {
    root.SetStretch();

    Node* backdrop = root.AddChild("ImgBackdrop");
    backdrop->SetStretch();
    // Bigger than any screen shape the canvas fits, so no edge of the game shows at the sides.
    backdrop->SetOffsetMin({-200, -200});
    backdrop->SetOffsetMax({200, 200});
    panel.ImgBackdrop = backdrop->AddComponent<Image>(std::string(SpriteNames::PopMask));
    // At 0 the part stays null, which is why the animations test ImgBackdropDeep before using it.
    if (options.deepDim > 0) {
        Node* deep = root.AddChild("ImgBackdropDeep");
        deep->SetStretch();
        deep->SetOffsetMin({-200, -200});
        deep->SetOffsetMax({200, 200});
        panel.ImgBackdropDeep = deep->AddComponent<Image>();
        panel.ImgBackdropDeep->SetColor(Color::FromHex(0x040714));
        // Presses pass through to ImgBackdrop below, which remains the one that stops them.
        panel.ImgBackdropDeep->SetRaycastTarget(false);
        // Kept for OnOpen, which starts this image at alpha 0 and fades it up to this value.
        panel._deepDim = options.deepDim;
    }

    Node* pop = root.AddChild("PopRoot");
    pop->SetSizeDelta(options.size);
    // One alpha for the card, content, title and close button together, since all of them are
    // children of PopRoot. PopGroup looks it up here.
    pop->AddComponent<CanvasGroup>();
    panel.PopRoot = pop;

    Node* card = pop->AddChild("ImgPopBg");
    card->SetStretch();
    panel.ImgPopBg = card->AddComponent<Image>(std::string(CardSprite(options.size)));
    // The node is made either way and only switched off, so ImgPopBg stays set and can still be
    // given a sprite. The title and the close button work the same way.
    card->SetActive(options.card);

    Node* content = pop->AddChild("Content");
    content->SetStretch();
    panel.Content = content;

    Node* title = pop->AddChild("TextTitle");
    title->SetAnchors({0, 1}, {1, 1});
    title->SetPivot({0.5f, 1});
    // The anchors span the card's width, so a negative width is an inset: -2 * 110 - 40 = -260
    // leaves 640 on a 900 wide card. It is taken from both sides to keep the title centred
    // although the close button is only on the right.
    title->SetSizeDelta({-2 * kCloseSize - 40, kBaseTitleBand - 20});
    title->SetAnchoredPosition({0, -8});
    auto* text = title->AddComponent<TextBase>();
    text->SetFontSize(66);
    text->SetBold(true);
    text->SetFace(TextFace::Display);
    text->SetBestFit(34);  // a long title shrinks between the card's edge and the close button
    text->SetOutlineColor(Color::FromHex(0x2E3C86));
    text->SetOutlineWidth(5);
    panel.TextTitle = text;
    title->SetActive(options.title);

    BtnCommon::Style close;
    close.color = BtnCommon::Color::Other;
    close.size = BtnCommon::Size::Other;
    close.type = BtnCommon::Type::Text;
    close.rectSize = {kCloseSize, kCloseSize};
    BtnCommon* btn = BtnCommon::Build(*pop, "BtnClose", close);
    btn->ImgBtnBg()->SetSprite(std::string(SpriteNames::PopClose));
    btn->ImgBtnInteractable()->SetSprite(std::string(SpriteNames::PopClose));
    btn->ImgBtnInteractable()->SetColor(Color::FromHex(0x808080, 0.6f));
    Node* closeNode = btn->GetNode();
    closeNode->SetAnchors({1, 1}, {1, 1});
    // Half the button's size plus a margin, measured from the card's top right corner: (-69, -67).
    closeNode->SetAnchoredPosition({-kCloseSize / 2 - 14, -kCloseSize / 2 - 12});
    closeNode->SetActive(options.closeButton);
    panel.BtnClose = btn;
}

void PanelPopBase::SetTitleKey(std::string_view key) {
    if (TextTitle) TextTitle->SetText(LanguageManager::Instance().GetText(key));
}

CanvasGroup* PanelPopBase::PopGroup() const {
    return PopRoot ? PopRoot->GetComponent<CanvasGroup>() : nullptr;
}

// Stops the sequence and also any other tween aimed at the same nodes, so that nothing competes
// with the next animation over scale or alpha.
void PanelPopBase::KillPopTweens() {
    _popTween->Kill();
    if (PopRoot) Tweens::KillTarget(PopRoot);
    if (ImgBackdrop) Tweens::KillTarget(ImgBackdrop->GetNode());
    if (ImgBackdropDeep) Tweens::KillTarget(ImgBackdropDeep->GetNode());
}

void PanelPopBase::OnOpen() {
    if (BtnClose) BtnClose->AddClickListener([this] { OnCloseButton(); });
    _poppedIn = false;
    if (PopRoot) {
        // Scale and alphas are set before the sequence is built, so the dialog does not show at
        // full size first.
        PopRoot->SetLocalScale(PopInFromScale);
        if (CanvasGroup* g = PopGroup()) g->SetAlpha(0);
    }
    if (ImgBackdrop) ImgBackdrop->SetAlpha(0);
    if (ImgBackdropDeep) ImgBackdropDeep->SetAlpha(0);
    Sequence pop = Tweens::NewSequence();
    if (PopRoot) {
        pop.Append(NodeTweens::LocalScale(*PopRoot, Vec3(1, 1, 1), PopInTime).SetEase(Ease::OutBack));
        // The card is opaque after 0.15 s, while its scale, which overshoots with OutBack, takes
        // the full 0.3 s to settle.
        pop.Join(NodeTweens::GroupAlpha(*PopRoot, 1, PopInTime * 0.5f).SetEase(Ease::OutQuad));
    }
    if (ImgBackdrop) pop.Join(NodeTweens::FadeTo(*ImgBackdrop, BackdropAlpha, PopInTime * 0.7f));
    if (ImgBackdropDeep) pop.Join(NodeTweens::FadeTo(*ImgBackdropDeep, _deepDim, PopInTime * 0.7f));
    // The handle tells the callback whether the node still exists; without that test it could
    // write to a panel that has gone.
    const NodeHandle self = GetNode()->Handle();
    pop.OnComplete([this, self] {
        if (self) _poppedIn = true;
    });
    _popTween = pop;
    // Runs when the pop-in has only been started, so code in OnPopOpen that needs the card at rest
    // has to wait for IsPoppedIn.
    OnPopOpen();
}

void PanelPopBase::OnClose() {
    KillPopTweens();
    OnPopClose();
}

void PanelPopBase::OnBack() {
    // The flag holds back only the back key; the close button goes through OnCloseButton and still
    // closes.
    if (!_ignoreBackKey) Close();
}

void PanelPopBase::OnCloseButton() {
    Close();
}

void PanelPopBase::PlayCloseAnimation(std::function<void()> done) {
    KillPopTweens();
    Sequence pop = Tweens::NewSequence();
    if (PopRoot) {
        pop.Append(NodeTweens::LocalScale(*PopRoot, Vec3(PopOutToScale, PopOutToScale, 1), PopOutTime)
                       .SetEase(Ease::InBack));
        pop.Join(NodeTweens::GroupAlpha(*PopRoot, 0, PopOutTime).SetEase(Ease::InQuad));
    }
    if (ImgBackdrop) pop.Join(NodeTweens::FadeTo(*ImgBackdrop, 0, PopOutTime));
    if (ImgBackdropDeep) pop.Join(NodeTweens::FadeTo(*ImgBackdropDeep, 0, PopOutTime));
    // Gives the sequence a step when there is neither box nor backdrop, because done is reached
    // only through its completion.
    if (!PopRoot && !ImgBackdrop) pop.AppendInterval(0);
    // The panel manager checks that the panel is still there before it finishes it.
    pop.OnComplete(std::move(done));
    _popTween = pop;
}

}  // namespace flasko

namespace flasko {

// Searches Content alone, so the close button, which sits beside it under PopRoot, is never
// chosen. Colour is the outer loop: a usable green button beats a yellow one that comes earlier.
// In the extra-tube dialog that is the video button, or the coin button while the video one is not
// interactable. The about page's rows are plain Buttons, so it gets null there.
BtnCommon* PanelPopBase::MainButton() const {
    if (!Content) return nullptr;
    const std::vector<BtnCommon*> buttons = Content->GetComponentsInChildren<BtnCommon>();
    for (BtnCommon::Color wanted : {BtnCommon::Color::Green, BtnCommon::Color::Yellow}) {
        for (BtnCommon* b : buttons) {
            if (b->BtnColor() == wanted && !b->IsGameBtn() && b->IsInteractable()) return b;
        }
    }
    return nullptr;
}

void PanelPopBase::OnConfirm() {
    BtnCommon* main = MainButton();
    if (main && main->Btn()) main->Btn()->Click();
}

}  // namespace flasko
