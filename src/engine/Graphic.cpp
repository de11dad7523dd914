/*
 * Stores a new colour and marks the change, skipping equal colours.
 */
#include "engine/Graphic.h"

#include "engine/Node.h"

namespace flasko {

void Graphic::SetColor(Color color) {
    if (_color == color) return;
    _color = color;
    MarkChanged();
}

}  // namespace flasko
