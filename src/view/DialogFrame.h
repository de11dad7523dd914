#pragma once
// The card the menu dialogs sit on: a dim over the screen, a rounded card with a blue header
// that carries the title, and a round close button in the header. The card is drawn in three
// slices, so its height can change after it is built without stretching its corners.
#include "engine/Math.h"

namespace flasko {

class Button;
class Node;
class TextBase;

struct DialogFrame {
    static constexpr float HeaderHeight = 150;

    Node* ImgDim = nullptr;
    Node* ImgCard = nullptr;
    Node* Body = nullptr;  // the card below the header
    TextBase* TextTitle = nullptr;
    Button* BtnClose = nullptr;

    static DialogFrame Build(Node& root, Vec2 cardSize);
};

}  // namespace flasko
