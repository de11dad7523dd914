/*
 * Lays out active children from left to right in two passes: the first sums their widths, the
 * second places them using the surplus that sum leaves. Setters only mark the layout dirty;
 * positions change when RebuildLayout runs.
 */
#include "engine/HorizontalLayout.h"

#include <algorithm>

#include "engine/Node.h"

namespace flasko {

void HorizontalLayout::SetSpacing(float spacing) {
    if (_spacing == spacing) return;
    _spacing = spacing;
    MarkLayoutDirty();
}

void HorizontalLayout::SetChildAlignment(ChildAlignment alignment) {
    if (_alignment == alignment) return;
    _alignment = alignment;
    MarkLayoutDirty();
}

void HorizontalLayout::SetPadding(Padding padding) {
    _padding = padding;
    MarkLayoutDirty();
}

void HorizontalLayout::SetForceExpandWidth(bool on) {
    if (_expandWidth == on) return;
    _expandWidth = on;
    MarkLayoutDirty();
}

void HorizontalLayout::RebuildLayout() {
    Node* node = GetNode();
    const Vec2 size = node->Size();
    // The enum runs row by row, three to a row: MiddleRight is 5, so 5 % 3 = 2 gives alignX 1 and
    // 5 / 3 = 1 gives alignY 0.5.
    const float alignX = static_cast<float>(static_cast<int>(_alignment) % 3) * 0.5f;
    const float alignY = static_cast<float>(static_cast<int>(_alignment) / 3) * 0.5f;
    const float padH = _padding.left + _padding.right;
    const float padV = _padding.top + _padding.bottom;

    int count = 0;
    float widths = 0;
    for (size_t i = 0; i < node->ChildCount(); ++i) {
        const Node* c = node->Child(i);
        if (!c->ActiveSelf()) continue;
        ++count;
        widths += c->SizeDelta().x;
    }
    if (count == 0) return;

    const float preferred = padH + widths + _spacing * static_cast<float>(count - 1);
    const float surplus = size.x - preferred;
    float pos = _padding.left;
    float grow = 0;  // extra width of each child's cell
    // With width 100, no padding, spacing 10 and two children of 20, the surplus is 50: expanding
    // adds 25 to each cell, otherwise UpperCenter starts at 25. Without surplus the row starts at
    // the left padding and overflows to the right.
    if (surplus > 0) {
        if (_expandWidth) {
            grow = surplus / static_cast<float>(count);
        } else {
            pos = _padding.left + surplus * alignX;
        }
    }
    const float innerHeight = size.y - padV;

    for (size_t i = 0; i < node->ChildCount(); ++i) {
        Node* c = node->Child(i);
        if (!c->ActiveSelf()) continue;
        const Vec2 sd = c->SizeDelta();
        const Vec2 pivot = c->Pivot();
        c->SetAnchors({0, 1}, {0, 1});
        const float cell = sd.x + grow;
        const float x = pos + (cell - sd.x) * alignX + sd.x * pivot.x;
        // Across: the child in a band of the inner height (or its own height when taller).
        const float band = std::max(innerHeight, sd.y);
        // Only one of the two terms is non-zero: the first shifts a child taller than the inner
        // height, the second places a shorter one in its band.
        const float top = _padding.top + (size.y - (band + padV)) * alignY + (band - sd.y) * alignY;
        const float y = -top - sd.y * (1 - pivot.y);
        c->SetAnchoredPosition({x, y});
        pos += cell + _spacing;
    }
}

}  // namespace flasko
