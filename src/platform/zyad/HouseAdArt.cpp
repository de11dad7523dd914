/*
 * Builds the shared pieces of the ads as nodes under a given parent. Place does the positioning
 * for Sprite, Label, the close button and the pill, which then add their image, text or button;
 * Backdrop stretches over its parent instead.
 */
#include "platform/zyad/HouseAdArt.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"

namespace flasko::HouseAdArt {

Node* Place(Node& parent, std::string name, Vec2 anchor, Vec2 size, Vec2 position) {
    Node* node = parent.AddChild(std::move(name));
    // Equal anchors make the size delta the node's real size. With the pivot on the same point,
    // anchor {1, 1} and position {-40, -50} put the top right corner 40 left of and 50 below the
    // parent's.
    node->SetAnchors(anchor, anchor);
    node->SetPivot(anchor);
    node->SetSizeDelta(size);
    node->SetAnchoredPosition(position);
    return node;
}

Node* Sprite(Node& parent, std::string name, std::string_view sprite, Vec2 anchor, Vec2 size, Vec2 position) {
    Node* node = Place(parent, std::move(name), anchor, size, position);
    // Decoration lets presses through, so they reach the button behind it.
    node->AddComponent<Image>(std::string(sprite))->SetRaycastTarget(false);
    return node;
}

Text* Label(Node& parent, std::string name, std::string text, float fontSize, Color color, bool bold,
            Vec2 anchor, Vec2 size, Vec2 position, TextAlign align) {
    Node* node = Place(parent, std::move(name), anchor, size, position);
    auto* label = node->AddComponent<Text>(std::move(text));
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetBold(bold);
    label->SetAlignment(align);
    label->SetWrap(true);
    return label;
}

Node* AdBadge(Node& parent, Vec2 anchor, Vec2 position) {
    Node* badge = Sprite(parent, "ImgAdBadge", Badge, anchor, {84, 48}, position);
    Label(*badge, "TextAdBadge", "Ad", 30, Ink, true, {0.5f, 0.5f}, {84, 48});
    return badge;
}

Button* CloseButton(Node& parent, Vec2 anchor, Vec2 position) {
    Node* node = Place(parent, std::string(CloseButtonName), anchor, {110, 110}, position);
    node->AddComponent<Image>(std::string(Close));
    return node->AddComponent<Button>();
}

Node* CtaPill(Node& parent, std::string name, std::string caption, Vec2 anchor, Vec2 size, Vec2 position) {
    Node* node = Place(parent, std::move(name), anchor, size, position);
    node->AddComponent<Image>(std::string(Cta));
    // The caption scales with the pill: a height of 150 gives a font size of 63. Its box is 30
    // narrower, which keeps 15 free on each side.
    Label(*node, "TextCta", std::move(caption), size.y * 0.42f, Color::White(), true, {0.5f, 0.5f},
          {size.x - 30, size.y}, {0, 4});
    return node;
}

Node* Backdrop(Node& root, std::string_view sprite) {
    Node* backdrop = root.AddChild("ImgAdBackdrop");
    backdrop->SetStretch();
    backdrop->AddComponent<Image>(std::string(sprite));  // a raycast target: nothing below gets a press
    return backdrop;
}

}  // namespace flasko::HouseAdArt
