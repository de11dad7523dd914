/*
 * Assembles the dim, the card and its header, and returns plain pointers to the nodes and
 * components a dialog fills in. The frame owns none of them; they belong to the node tree under
 * the given root, so the pointers are of use only while that tree lives.
 */
#include "view/DialogFrame.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "view/SpriteNames.h"
#include "view/TextBase.h"

namespace flasko {

namespace {

constexpr float kTopSlice = 200;     // header and the first rows of the body
constexpr float kBottomSlice = 100;  // the rounded foot and its depth
constexpr float kCloseSize = 112;

Node* Slice(Node& card, const char* name, std::string_view sprite) {
    Node* n = card.AddChild(name);
    n->AddComponent<Image>(std::string(sprite));
    return n;
}

}  // namespace

DialogFrame DialogFrame::Build(Node& root, Vec2 cardSize) {
    DialogFrame f;
    f.ImgDim = root.AddChild("ImgDim");
    f.ImgDim->SetStretch();
    // The dim takes every press, so nothing under the dialog reacts.
    f.ImgDim->AddComponent<Image>()->SetColor(Color::FromHex(0x0A1024, 0.72f));

    Node* card = root.AddChild("ImgCard");
    card->SetSizeDelta(cardSize);
    f.ImgCard = card;
    Node* top = Slice(*card, "ImgCardTop", SpriteNames::DialogTop);
    top->SetAnchors({0, 1}, {1, 1});
    top->SetPivot({0.5f, 1});
    top->SetSizeDelta({0, kTopSlice});
    Node* mid = Slice(*card, "ImgCardMid", SpriteNames::DialogMiddle);
    mid->SetStretch();
    // The middle slice takes whatever the fixed slices leave: a card 900 high gives it 900 - 200 -
    // 100 = 600.
    mid->SetOffsetMin({0, kBottomSlice});
    mid->SetOffsetMax({0, -kTopSlice});
    Node* bottom = Slice(*card, "ImgCardBottom", SpriteNames::DialogBottom);
    bottom->SetAnchors({0, 0}, {1, 0});
    bottom->SetPivot({0.5f, 0});
    bottom->SetSizeDelta({0, kBottomSlice});

    Node* title = card->AddChild("TextTitle");
    title->SetAnchors({0, 1}, {1, 1});
    title->SetPivot({0.5f, 1});
    // Takes 112 + 40 = 152 off both sides, so the title stays centred and clear of the close
    // button.
    title->SetSizeDelta({-2 * (kCloseSize + 40), HeaderHeight});
    f.TextTitle = title->AddComponent<TextBase>();
    f.TextTitle->SetFontSize(66);
    f.TextTitle->SetBold(true);
    f.TextTitle->SetOutlineColor(Color::FromHex(0x2347A8));
    f.TextTitle->SetOutlineWidth(4);

    Node* close = card->AddChild("BtnClose");
    close->SetAnchors({1, 1}, {1, 1});
    close->SetSizeDelta({kCloseSize, kCloseSize});
    // From the card's top right corner this gives (-78, -73), near the middle of the 150 high
    // header.
    close->SetAnchoredPosition({-kCloseSize / 2 - 22, -HeaderHeight / 2 + 2});
    close->AddComponent<Image>(std::string(SpriteNames::DialogClose));
    f.BtnClose = close->AddComponent<Button>();

    Node* body = card->AddChild("Body");
    body->SetStretch();
    body->SetOffsetMax({0, -HeaderHeight});
    // The body reaches into the bottom slice and ends 100 - 80 = 20 above the card's foot.
    body->SetOffsetMin({0, kBottomSlice - 80});
    f.Body = body;
    return f;
}

}  // namespace flasko
