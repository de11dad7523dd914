/*
 * Maps between screen pixels and a centred, y-up canvas. The setters for screen size, reference,
 * match and letterbox end in Recompute, which derives scale, size and offset and hands the size to
 * the canvas root if there is one. The conversions read those three values and change nothing. A
 * new screen size keeps the current match, so FitToScreen has to come after SetScreenSize.
 */
#include "engine/Canvas.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/RectMask.h"
#include "engine/SceneManager.h"

namespace flasko {

// The ratio is taken in double, not integer division: 1080 x 1920 gives 1.78 and is false, 1080 x
// 2400 gives 2.22 and is true.
bool Canvas::MatchesWidth(int screenWidth, int screenHeight) {
    if (screenWidth <= 0) return false;
    return static_cast<double>(screenHeight) / static_cast<double>(screenWidth) >= 2.0;
}

void Canvas::SetReferenceResolution(Vec2 size) {
    if (size.x <= 0 || size.y <= 0) return;
    _reference = size;
    Recompute();
}

void Canvas::SetMatch(CanvasMatch match) {
    _match = match;
    Recompute();
}

void Canvas::FitToScreen() {
    SetMatch(MatchesWidth(_screenW, _screenH) ? CanvasMatch::Width : CanvasMatch::Height);
}

void Canvas::SetLetterbox(bool on) {
    if (_letterbox == on) return;
    _letterbox = on;
    Recompute();
}

void Canvas::ApplyRootMask(Node& root) const {
    RectMask* mask = root.GetComponent<RectMask>();
    if (!mask && _letterbox) mask = root.AddComponent<RectMask>();
    if (mask) mask->SetEnabled(_letterbox);
}

void Canvas::SetScreenSize(int width, int height) {
    // Refusing empty sizes keeps _scale above zero; the conversions divide by it.
    if (width <= 0 || height <= 0) return;
    if (width == _screenW && height == _screenH) return;
    _screenW = width;
    _screenH = height;
    Recompute();
}

void Canvas::Recompute() {
    const Vec2 screen{static_cast<float>(_screenW), static_cast<float>(_screenH)};
    if (_letterbox) {
        _scale = std::min(screen.x / _reference.x, screen.y / _reference.y);
        // On a 1920 x 1080 screen the scale is 0.5625, the size 1080 x 1920 and the side bars
        // 656.25 pixels. On 1080 x 3000 the scale is 1, the height stops at 2520 and the bars
        // above and below are 240.
        _size = {_reference.x, std::min(screen.y / _scale, _reference.x * kMaxTallAspect)};
        // A reference taller than the cap would otherwise be cut below its own height.
        _size.y = std::max(_size.y, _reference.y);
        _offset = {(screen.x - _size.x * _scale) * 0.5f, (screen.y - _size.y * _scale) * 0.5f};
    } else {
        // For 1080 x 2400, width matching gives scale 1 and 1080 x 2400 units; height matching
        // gives 1.25 and 864 x 1920.
        _scale = _match == CanvasMatch::Width ? screen.x / _reference.x : screen.y / _reference.y;
        _size = {screen.x / _scale, screen.y / _scale};
        _offset = {0, 0};
    }
    if (SceneManager::Instance().HasCanvasRoot()) {
        Node& root = SceneManager::Instance().CanvasRoot();
        root.SetSizeDelta(_size);
        root.SetPivot({0.5f, 0.5f});
        root.SetAnchoredPosition({0, 0});
        ApplyRootMask(root);
    }
    Node::MarkSceneChanged();
}

Vec2 Canvas::ScreenToCanvas(Vec2 p) const {
    // Without letterbox at 1080 x 1920, pixel (0,0) becomes (-540, 960).
    return {(p.x - _offset.x) / _scale - _size.x * 0.5f, _size.y * 0.5f - (p.y - _offset.y) / _scale};
}

Vec2 Canvas::CanvasToScreen(Vec2 c) const {
    return {(c.x + _size.x * 0.5f) * _scale + _offset.x, (_size.y * 0.5f - c.y) * _scale + _offset.y};
}

Affine Canvas::CanvasToScreenMatrix() const {
    // The same mapping as CanvasToScreen multiplied out; the negative scale turns y over.
    return {_scale, 0, 0, -_scale, _size.x * 0.5f * _scale + _offset.x, _size.y * 0.5f * _scale + _offset.y};
}

Vec2 Canvas::WorldToViewport(Vec3 world) const {
    return {world.x / _size.x + 0.5f, world.y / _size.y + 0.5f};
}

Node& Canvas::Root() {
    // Asked before CanvasRoot(), since Recompute passes over a root that does not exist yet and a
    // new one must get its size and mask here.
    const bool fresh = !SceneManager::Instance().HasCanvasRoot();
    Node& root = SceneManager::Instance().CanvasRoot();
    if (fresh) {
        root.SetSizeDelta(_size);
        root.SetPivot({0.5f, 0.5f});
        root.SetAnchoredPosition({0, 0});
        ApplyRootMask(root);
    }
    return root;
}

}  // namespace flasko
