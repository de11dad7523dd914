#pragma once
// A viewport over a larger content node. Dragging moves the content (kept inside the viewport's
// edges); the normalised position is 0..1 on each axis (x: 0 = left edge shown, y: 0 = bottom
// edge shown, 1 = top).
#include "engine/Component.h"

namespace flasko {

class ScrollArea : public Clonable<ScrollArea> {
public:
    ScrollArea() = default;

    Node* Content() const { return _content; }
    void SetContent(Node* content) { _content = content; }
    Node* Viewport() const { return _viewport ? _viewport : GetNode(); }
    void SetViewport(Node* viewport) { _viewport = viewport; }
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool on) { _horizontal = on; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool on) { _vertical = on; }

    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);

    bool AcceptsDrag() const override { return _content != nullptr; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

private:
    Rect ContentBounds() const;  // content rect in viewport space
    void MoveContent(Vec2 viewportDelta);
    float Normalized(int axis) const;
    void SetNormalized(int axis, float value);

    Part<Node> _content{this};
    Part<Node> _viewport{this};
    bool _horizontal = false;
    bool _vertical = true;
    Vec2 _dragStartPointer;
    Vec2 _dragStartContent;
};

}  // namespace flasko
