#pragma once
// Base of everything drawn: a colour, and whether presses can land on it (raycast target).
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

namespace flasko {

class RenderContext;

class Graphic : public Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color color);
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { SetColor(_color.WithAlpha(alpha)); }

    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }
    bool IsRaycastTarget() const override { return _raycastTarget; }

    // Draws into the context, whose transform maps this node's space to the device.
    virtual void Draw(RenderContext& context) = 0;
    // Non-zero orders draw after the whole canvas, lowest first (particles above the UI).
    virtual int SortingOrder() const { return 0; }
    // Whether rect masks of the ancestors clip this graphic.
    virtual bool ClippedByMasks() const { return true; }
    // Whether its draws follow from its own state and its node's place alone, every change to
    // them marked on its node (MarkChanged): then a recorded draw can stand while nothing changes.
    // False for what animates by itself as it draws (the clock, particles).
    virtual bool DrawsOnlyItsState() const { return false; }

protected:
    explicit Graphic(bool raycastTarget = true) : _raycastTarget(raycastTarget) {
        AddKind(KindGraphic | KindRaycast);
    }
    Graphic(const Graphic&) = default;

private:
    friend class RenderContext;
    // The pixel size its sprite was drawn at in the latest frame and in the frame before that one
    // (a frame drawn twice, by two renderers, decides alike).
    struct SpriteSize {
        int width = 0, height = 0;
        uint64_t frame = 0;
        int lastWidth = 0, lastHeight = 0;
        uint64_t lastFrame = 0;
    };

    Color _color = Color::White();
    bool _raycastTarget;
    Fresh<SpriteSize> _spriteSize;
};

}  // namespace flasko
