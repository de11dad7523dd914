#include "engine/Canvas.h"

#include "engine/Node.h"
#include "engine/SceneManager.h"

namespace flasko {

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

void Canvas::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (width == _screenW && height == _screenH) return;
    _screenW = width;
    _screenH = height;
    Recompute();
}

void Canvas::Recompute() {
    _scale = _match == CanvasMatch::Width ? static_cast<float>(_screenW) / _reference.x
                                          : static_cast<float>(_screenH) / _reference.y;
    _size = {static_cast<float>(_screenW) / _scale, static_cast<float>(_screenH) / _scale};
    if (SceneManager::Instance().HasCanvasRoot()) {
        Node& root = SceneManager::Instance().CanvasRoot();
        root.SetSizeDelta(_size);
        root.SetPivot({0.5f, 0.5f});
        root.SetAnchoredPosition({0, 0});
    }
    Node::MarkSceneChanged();
}

Vec2 Canvas::ScreenToCanvas(Vec2 p) const {
    return {p.x / _scale - _size.x * 0.5f, _size.y * 0.5f - p.y / _scale};
}

Vec2 Canvas::CanvasToScreen(Vec2 c) const {
    return {(c.x + _size.x * 0.5f) * _scale, (_size.y * 0.5f - c.y) * _scale};
}

Affine Canvas::CanvasToScreenMatrix() const {
    return {_scale, 0, 0, -_scale, _size.x * 0.5f * _scale, _size.y * 0.5f * _scale};
}

Vec2 Canvas::WorldToViewport(Vec3 world) const {
    return {world.x / _size.x + 0.5f, world.y / _size.y + 0.5f};
}

Node& Canvas::Root() {
    const bool fresh = !SceneManager::Instance().HasCanvasRoot();
    Node& root = SceneManager::Instance().CanvasRoot();
    if (fresh) {
        root.SetSizeDelta(_size);
        root.SetPivot({0.5f, 0.5f});
        root.SetAnchoredPosition({0, 0});
    }
    return root;
}

}  // namespace flasko
