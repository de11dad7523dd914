/*
 * Measures the content in the viewport's own space and moves it there, whatever scale or offset
 * lies between the two nodes. ContentBounds and MoveContent do the conversions; the normalised
 * position and dragging are both built on them. Bounds are computed afresh on each use, so a
 * resized content needs no notice. The horizontal and vertical switches limit dragging only, not
 * the setters.
 */
#include "engine/ScrollArea.h"

#include <algorithm>

#include "engine/Node.h"

namespace flasko {

// Needs a content node; the callers check for one first.
Rect ScrollArea::ContentBounds() const {
    const Node* view = Viewport();
    const Rect r = _content->LocalRect();
    const Affine toView = view->WorldMatrix().Inverse().value_or(Affine{}) * _content->WorldMatrix();
    return TransformedExtent(toView, r).AsRect();
}

void ScrollArea::MoveContent(Vec2 viewportDelta) {
    // Convert the move from viewport space into the content's parent space.
    const Node* parent = _content->Parent();
    if (!parent) return;
    const Affine viewToParent =
        parent->WorldMatrix().Inverse().value_or(Affine{}) * Viewport()->WorldMatrix();
    // With a parent drawn at twice the viewport's scale, a move of 10 in the viewport becomes 5
    // here.
    const Vec2 d = ApplyVector(viewToParent, viewportDelta);
    _content->SetAnchoredPosition(_content->AnchoredPosition() + d);
}

float ScrollArea::Normalized(int axis) const {
    if (!_content) return 0;
    const Rect view = Viewport()->LocalRect();
    const Rect content = ContentBounds();
    const float viewMin = axis == 0 ? view.x : view.y;
    const float contentMin = axis == 0 ? content.x : content.y;
    const float hidden = axis == 0 ? content.w - view.w : content.h - view.h;
    // Content that fits has nothing to scroll, and dividing by `hidden` would fail at 0. The
    // answer is then just 0 or 1.
    if (hidden <= 0) return viewMin > contentMin ? 1.0f : 0.0f;
    return (viewMin - contentMin) / hidden;
}

void ScrollArea::SetNormalized(int axis, float value) {
    if (!_content) return;
    const Rect view = Viewport()->LocalRect();
    const Rect content = ContentBounds();
    const float viewMin = axis == 0 ? view.x : view.y;
    const float contentMin = axis == 0 ? content.x : content.y;
    const float hidden = axis == 0 ? content.w - view.w : content.h - view.h;
    // View from 0 to 100, content from -200 to 100: `hidden` is 200, so 0.5 puts the content's
    // lower edge at -100, a move of 100. `value` is used as given, not clamped.
    const float target = viewMin - value * hidden;
    const float delta = target - contentMin;
    MoveContent(axis == 0 ? Vec2{delta, 0} : Vec2{0, delta});
}

Vec2 ScrollArea::NormalizedPosition() const {
    return {Normalized(0), Normalized(1)};
}

void ScrollArea::SetNormalizedPosition(Vec2 position) {
    SetNormalized(0, position.x);
    SetNormalized(1, position.y);
}

void ScrollArea::SetVerticalNormalizedPosition(float y) {
    SetNormalized(1, y);
}
void ScrollArea::SetHorizontalNormalizedPosition(float x) {
    SetNormalized(0, x);
}

void ScrollArea::OnBeginDrag(const PointerEvent& e) {
    if (!_content) return;
    _dragStartPointer =
        Viewport()->WorldToLocal(e.pressPosition);  // the content follows the finger from the press
    _dragStartContent = _content->AnchoredPosition();
}

void ScrollArea::OnDrag(const PointerEvent& e) {
    if (!_content) return;
    const Vec2 now = Viewport()->WorldToLocal(e.position);
    Vec2 move = now - _dragStartPointer;
    if (!_horizontal) move.x = 0;
    if (!_vertical) move.y = 0;
    // Back to the drag start, then the whole move, clamped so no gap opens at an edge.
    _content->SetAnchoredPosition(_dragStartContent);
    const Rect view = Viewport()->LocalRect();
    const Rect content = ContentBounds();
    auto clampAxis = [](float m, float viewMin, float viewSize, float contentMin, float contentSize) {
        // The limits are the moves that bring either content edge onto the viewport's. View 0 to
        // 100 and content -100 to 200 allow -100 to 100, so a drag of 150 stops at 100. They are
        // measured with the content back at its drag start, because `move` counts from there too.
        const float lo = std::min(viewMin + viewSize - (contentMin + contentSize), viewMin - contentMin);
        const float hi = std::max(viewMin + viewSize - (contentMin + contentSize), viewMin - contentMin);
        if (contentSize <= viewSize) return 0.0f;
        return std::clamp(m, lo, hi);
    };
    move.x = clampAxis(move.x, view.x, view.w, content.x, content.w);
    move.y = clampAxis(move.y, view.y, view.h, content.y, content.h);
    MoveContent(move);
}

}  // namespace flasko
