#include "engine/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/CanvasGroup.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "engine/RectMask.h"

namespace flasko {

// --- RenderContext ---

float RenderContext::PixelsPerUnit() const {
    return std::sqrt(std::fabs(Determinant(_toDevice)));
}

const Texture* RenderContext::Sprite(std::string_view name, Vec2 localSize) {
    const float sx = std::hypot(_toDevice.a, _toDevice.b);
    const float sy = std::hypot(_toDevice.c, _toDevice.d);
    const int w = std::clamp(static_cast<int>(std::lround(std::fabs(localSize.x) * sx)), 1, 4096);
    const int h = std::clamp(static_cast<int>(std::lround(std::fabs(localSize.y) * sy)), 1, 4096);
    const Texture* t = _device->Sprite(name, w, h);
    if (!t && _missing.insert(std::string(name)).second) {
        Log::Warning("SceneRenderer: no sprite named '" + std::string(name) + "'; drawn as a flat colour");
    }
    return t;
}

void RenderContext::DrawMesh(const Texture* texture, const Mesh& mesh, Color tint) {
    if (mesh.vertices.empty() || mesh.indices.empty()) return;
    const float alpha = tint.a * _alpha;
    if (alpha <= 0) return;
    _vertices.clear();
    for (const MeshVertex& v : mesh.vertices) {
        const Color c{v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * alpha};
        _vertices.push_back({_toDevice.Apply(v.position), c, v.uv});
    }
    _device->DrawGeometry(texture, _vertices, mesh.indices);
    ++_drawCalls;
}

// --- SceneRenderer ---

namespace {

std::optional<RectI> Intersect(const std::optional<RectI>& a, const RectI& b) {
    if (!a) return b;
    const int x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    const int x1 = std::min(a->x + a->w, b.x + b.w), y1 = std::min(a->y + a->h, b.y + b.h);
    return RectI{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

RectI DeviceBounds(const Affine& m, const Rect& r) {
    const Vec2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x, r.y + r.h}),
                       m.Apply({r.x + r.w, r.y + r.h})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    const int ix0 = static_cast<int>(std::floor(x0 + 0.5f)), iy0 = static_cast<int>(std::floor(y0 + 0.5f));
    const int ix1 = static_cast<int>(std::floor(x1 + 0.5f)), iy1 = static_cast<int>(std::floor(y1 + 0.5f));
    return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

}  // namespace

void SceneRenderer::Render(RenderDevice& device, const Node& root, const Affine& canvasToDevice,
                           Color clear) {
    _context._device = &device;
    _context._drawCalls = 0;
    _deferred.clear();
    device.BeginFrame(clear);
    device.SetClip(std::nullopt);
    _deviceClip.reset();
    Walk(root, canvasToDevice, {}, true, 1.0f, std::nullopt);
    if (!_deferred.empty()) {
        std::sort(_deferred.begin(), _deferred.end(), [](const Deferred& a, const Deferred& b) {
            return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
        });
        for (const Deferred& d : _deferred)
            DrawGraphic(*d.graphic, d.toDevice, d.alpha, d.clip);
    }
    ApplyClip(std::nullopt);
    device.EndFrame();
}

void SceneRenderer::ApplyClip(const std::optional<RectI>& clip) {
    if (clip == _deviceClip) return;
    _deviceClip = clip;
    _context._device->SetClip(clip);
}

void SceneRenderer::DrawGraphic(Graphic& graphic, const Affine& toDevice, float alpha,
                                const std::optional<RectI>& clip) {
    const std::optional<RectI> use = graphic.ClippedByMasks() ? clip : std::nullopt;
    if (use && (use->w <= 0 || use->h <= 0)) return;
    ApplyClip(use);
    _context._toDevice = toDevice;
    _context._alpha = alpha;
    graphic.Draw(_context);
}

void SceneRenderer::Walk(const Node& node, const Affine& parentToDevice, Vec2 parentSize, bool isRoot,
                         float alpha, const std::optional<RectI>& clip) {
    if (!node.ActiveSelf()) return;
    const Affine toDevice = parentToDevice * (isRoot ? node.LocalMatrix() : node.LocalMatrixIn(parentSize));
    const Vec2 size = isRoot ? node.Size() : node.SizeIn(parentSize);
    const unsigned char kinds = node.ComponentKinds();

    if (kinds & Component::KindGroup) {
        for (size_t i = 0; i < node.ComponentCount(); ++i) {
            auto* g = dynamic_cast<const CanvasGroup*>(node.ComponentAt(i));
            if (g && g->Enabled()) alpha *= g->Alpha();
        }
        if (alpha <= 0) return;  // nothing below can show
    }
    if (kinds & Component::KindGraphic) {
        for (size_t i = 0; i < node.ComponentCount(); ++i) {
            auto* g = dynamic_cast<Graphic*>(node.ComponentAt(i));
            if (!g || !g->Enabled()) continue;
            if (g->SortingOrder() != 0) {
                _deferred.push_back({g, toDevice, alpha, clip, g->SortingOrder(), _deferred.size()});
            } else {
                DrawGraphic(*g, toDevice, alpha, clip);
            }
        }
    }
    std::optional<RectI> childClip = clip;
    if (kinds & Component::KindMask) {
        for (size_t i = 0; i < node.ComponentCount(); ++i) {
            auto* m = dynamic_cast<const RectMask*>(node.ComponentAt(i));
            if (!m || !m->Enabled()) continue;
            const Rect r{-node.Pivot().x * size.x, -node.Pivot().y * size.y, size.x, size.y};
            childClip = Intersect(childClip, DeviceBounds(toDevice, r));
        }
    }
    for (size_t i = 0; i < node.ChildCount(); ++i)
        Walk(*node.Child(i), toDevice, size, false, alpha, childClip);
}

}  // namespace flasko
