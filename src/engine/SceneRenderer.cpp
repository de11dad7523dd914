/*
 * Walks a node tree into a list of draw commands, compares it with the previous frame's list, and
 * sends the device either the whole frame or only the regions that differ. Two lists take turns
 * through _current, so the earlier one can be both compared and copied from: Walk copies the
 * commands of an unchanged subtree instead of visiting it. Forget must run before Record, to drop
 * recordings that no longer hold. Graphics draw into RenderContext, which transforms, tints and
 * records. Rectangular masks travel as a clip on each command, while convex masks cut the
 * triangles during recording.
 */
#include "engine/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/CanvasGroup.h"
#include "engine/ConvexMask.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "engine/RectMask.h"

namespace flasko {

// --- DeviceClip ---

bool DeviceClip::Contains(Vec2 p) const {
    // The bounding box rejects cheaply; then the point must lie on the inner side of each edge,
    // with `side` making the sign work for either winding. In the triangle (0,0), (10,0), (0,10)
    // with side 1, the point (8,8) passes the box but gives -60 on the second edge, so it is
    // outside.
    if (p.x < min.x || p.x > max.x || p.y < min.y || p.y > max.y) return false;
    for (size_t i = 0; i < count; ++i) {
        const Vec2 a = points[i], b = points[(i + 1) % count];
        // Half a thousandth of a pixel of slack: points on an edge count as inside.
        if (((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) * side < -1e-3f) return false;
    }
    return true;
}

// --- RenderContext ---

float RenderContext::PixelsPerUnit() const {
    // The root of the area scale is the geometric mean of the two axis scales: 2 across and 8 down
    // give 4. The absolute value covers mirrored transforms.
    return std::sqrt(std::fabs(Determinant(_toDevice)));
}

namespace {

// A sprite whose size changes from frame to frame (a scale animation) is rasterised at sizes from
// a ladder of quarter octaves about its own size, and stretched to the exact size as it is drawn:
// a few rasters serve the whole animation. Once the size holds, it is rasterised exactly.
int CoarseSide(int exact, float own) {
    if (own <= 0) return exact;
    // Rounding up means the raster is shrunk rather than enlarged when drawn, up to the cap of
    // 4096. With an own size of 100, exact sizes 130 and 140 both land on the step 0.5 and give
    // 141, while 150 goes to 0.75 and gives 168.
    const double step = std::ceil(std::log2(static_cast<double>(exact) / own) * 4.0) / 4.0;
    return std::clamp(static_cast<int>(std::lround(own * std::exp2(step))), 1, 4096);
}

}  // namespace

// While the size is changing, returns a scale taken from the ladder instead of the exact one. Font
// size 20 at 1.5 pixels per unit is 30 pixels; the ladder gives 34, so the result is 1.7 until the
// size holds, then 1.5 again.
float RenderContext::TextPixelsPerUnit(float fontSize) {
    const float ppu = PixelsPerUnit();
    if (!_graphic || fontSize <= 0) return ppu;
    const int px = std::max(1, static_cast<int>(std::lround(fontSize * ppu)));
    if (!Changing(px, 0)) return ppu;
    // Walk does not keep a subtree drawn with a coarse size, so it is visited again next frame and
    // can settle on the exact one.
    _coarse = true;
    return static_cast<float>(CoarseSide(px, fontSize)) / fontSize;
}

bool RenderContext::Changing(int width, int height) {
    Graphic::SpriteSize& s = *_graphic->_spriteSize;
    // The first call in a frame moves the current size into the last* members; later calls in that
    // frame leave the history alone. The right side is built completely before it is assigned, so
    // it still reads the old values.
    if (s.frame != _frame) s = {width, height, _frame, s.width, s.height, s.frame};
    if (_sized) _sized->push_back(_graphic);
    // Only a size drawn in the frame directly before counts. Width 40 in frame 7 and 44 in frame 8
    // is changing; 44 again in frame 9 is not. A graphic that was absent for a frame starts out
    // exact.
    return s.lastFrame + 1 == _frame && (s.lastWidth != width || s.lastHeight != height);
}

// Carries the size history over for a graphic whose commands are copied instead of drawn. Without
// it the frame numbers would have a gap, and the first step of a later scale animation would not
// be seen as a change.
void RenderContext::Hold(Graphic& graphic) {
    Graphic::SpriteSize& s = *graphic._spriteSize;
    if (s.frame != _frame) s = {s.width, s.height, _frame, s.width, s.height, s.frame};
    _sized->push_back(&graphic);
}

const Texture* RenderContext::Sprite(std::string_view name, Vec2 localSize) {
    // The lengths of the transformed axes give the scale, so rotation does not alter the raster
    // size: a width of 50 at scale 1.3 asks for 65 pixels.
    const float sx = std::hypot(_toDevice.a, _toDevice.b);
    const float sy = std::hypot(_toDevice.c, _toDevice.d);
    int w = std::clamp(static_cast<int>(std::lround(std::fabs(localSize.x) * sx)), 1, 4096);
    int h = std::clamp(static_cast<int>(std::lround(std::fabs(localSize.y) * sy)), 1, 4096);
    if (_graphic && Changing(w, h)) {
        // Without an own size there is no ladder to choose from, and the exact size stays.
        if (const auto own = _device->SpriteSize(name)) {
            w = CoarseSide(w, own->x);
            h = CoarseSide(h, own->y);
            _coarse = true;
        }
    }
    const Texture* t = _device->Sprite(name, w, h);
    // insert reports true only for a name not yet in the set, so each missing sprite is logged
    // once.
    if (!t && _missing.insert(std::string(name)).second) {
        Log::Warning("SceneRenderer: no sprite named '" + std::string(name) + "'; drawn as a flat colour");
    }
    return t;
}

// Transforms and tints the vertices, then records the mesh whole or cut to the convex mask. An
// empty mesh, zero alpha or a mesh entirely outside the mask records nothing and does not count as
// a draw call.
void RenderContext::DrawMesh(const Texture* texture, const Mesh& mesh, Color tint) {
    if (mesh.vertices.empty() || mesh.indices.empty()) return;
    const float alpha = tint.a * _alpha;
    if (alpha <= 0) return;
    _vertices.clear();
    bool allInside = true;
    for (const MeshVertex& v : mesh.vertices) {
        const Color c{v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * alpha};
        _vertices.push_back({_toDevice.Apply(v.position), c, v.uv});
        // The mask is convex, so when all vertices are inside, the triangles between them are too
        // and cutting can be skipped. One vertex outside settles the matter, and the rest are no
        // longer tested.
        if (_convex && allInside) allInside = _convex->Contains(_vertices.back().position);
    }
    if (_convex && !allInside) {
        ClipTriangles(mesh.indices);
        if (_clippedIndices.empty()) return;
        Record(texture, _clipped, _clippedIndices);
    } else {
        Record(texture, _vertices, mesh.indices);
    }
    ++_drawCalls;
}

void RenderContext::Record(const Texture* texture, std::span<const Vertex> vertices,
                           std::span<const int> indices) {
    // The device says whether cutting this draw by a clip would alter its pixels; HoldWholeDraws
    // later keeps such draws in one piece.
    const bool wholeOnly = _device->ClipChangesPixels(texture, vertices, indices);
    _list->Add(texture, vertices, indices, _clip, _screen, wholeOnly);
}

// Rebuilds the triangles of _vertices, cut to the convex mask, in _clipped and _clippedIndices.
// Those outside the mask's box are dropped, those fully inside are copied, and the others are cut,
// with colour and texture position interpolated at the new corners.
void RenderContext::ClipTriangles(std::span<const int> indices) {
    _clipped.clear();
    _clippedIndices.clear();
    const DeviceClip& clip = *_convex;
    const int vertexCount = static_cast<int>(_vertices.size());
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const int i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount)
            continue;  // the device reports bad meshes; here they are only skipped
        const Vertex& a = _vertices[static_cast<size_t>(i0)];
        const Vertex& b = _vertices[static_cast<size_t>(i1)];
        const Vertex& c = _vertices[static_cast<size_t>(i2)];
        const float x0 = std::min({a.position.x, b.position.x, c.position.x});
        const float x1 = std::max({a.position.x, b.position.x, c.position.x});
        const float y0 = std::min({a.position.y, b.position.y, c.position.y});
        const float y1 = std::max({a.position.y, b.position.y, c.position.y});
        if (x1 < clip.min.x || x0 > clip.max.x || y1 < clip.min.y || y0 > clip.max.y) continue;
        const int base = static_cast<int>(_clipped.size());
        if (clip.Contains(a.position) && clip.Contains(b.position) && clip.Contains(c.position)) {
            _clipped.push_back(a);
            _clipped.push_back(b);
            _clipped.push_back(c);
            _clippedIndices.push_back(base);
            _clippedIndices.push_back(base + 1);
            _clippedIndices.push_back(base + 2);
            continue;
        }
        const Vec2 e1 = b.position - a.position, e2 = c.position - a.position;
        const float det = e1.x * e2.y - e1.y * e2.x;
        // det is the divisor of the weights below, so it must not be close to zero.
        if (std::fabs(det) < 1e-9f) continue;  // a sliver without area draws nothing anyway
        const std::array<Vec2, 3> triangle{a.position, b.position, c.position};
        const size_t n = ClipConvex(triangle, clip.View(), _triangleOut, _triangleScratch);
        if (n < 3) continue;
        for (size_t k = 0; k < n; ++k) {
            const Vec2 p = _triangleOut[k];
            const Vec2 d = p - a.position;
            // p = a + u (b - a) + v (c - a)
            const float u = (d.x * e2.y - d.y * e2.x) / det;
            const float v = (e1.x * d.y - e1.y * d.x) / det;
            const float w = 1 - u - v;
            const Color col{
                a.color.r * w + b.color.r * u + c.color.r * v, a.color.g * w + b.color.g * u + c.color.g * v,
                a.color.b * w + b.color.b * u + c.color.b * v, a.color.a * w + b.color.a * u + c.color.a * v};
            // Rounding can put a corner a hair outside the texture, which devices refuse.
            const Vec2 uv = a.uv * w + b.uv * u + c.uv * v;
            _clipped.push_back({p, col, {std::clamp(uv.x, 0.0f, 1.0f), std::clamp(uv.y, 0.0f, 1.0f)}});
        }
        // The cut shape is convex, so a fan from its first corner covers it. Five corners with
        // base 10 give (10,11,12), (10,12,13) and (10,13,14).
        for (size_t k = 1; k + 1 < n; ++k) {
            _clippedIndices.push_back(base);
            _clippedIndices.push_back(base + static_cast<int>(k));
            _clippedIndices.push_back(base + static_cast<int>(k) + 1);
        }
    }
}

// --- SceneRenderer ---

namespace {

// Rounds the edges rather than the size, so two rectangles sharing an edge meet on the same pixel.
// Edges at 10.4 and 20.6 become 10 and 21, a width of 11. A rotated rectangle gives the box around
// it.
RectI DeviceBounds(const Affine& m, const Rect& r) {
    const Extent e = TransformedExtent(m, r);
    const float x0 = e.min.x, y0 = e.min.y, x1 = e.max.x, y1 = e.max.y;
    const int ix0 = static_cast<int>(std::floor(x0 + 0.5f)), iy0 = static_cast<int>(std::floor(y0 + 0.5f));
    const int ix1 = static_cast<int>(std::floor(x1 + 0.5f)), iy1 = static_cast<int>(std::floor(y1 + 0.5f));
    return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

}  // namespace

bool SceneRenderer::Render(RenderDevice& device, const Node& root, const Affine& canvasToDevice, Color clear,
                           bool full, std::optional<uint64_t> frame) {
    // Size changes are recognised by consecutive frame numbers, so a caller that passes its own
    // must raise them by one per frame.
    _context._frame = frame ? *frame : _context._frame + 1;
    const auto [width, height] = device.OutputSize();
    // The list filled last time now counts as what is on screen, and the older one is refilled.
    _current ^= 1;
    DisplayList& list = _lists[_current];
    const DisplayList& onScreen = _lists[_current ^ 1];
    list.Clear();
    _sizedBy[_current].clear();
    _context._device = &device;
    _context._list = &list;
    _context._sized = &_sizedBy[_current];
    _context._screen = RectI{0, 0, width, height};
    Forget(device, width, height);
    Record(root, canvasToDevice);

    _report = {};
    // A partial frame needs the device to still hold the last picture, made with the same device,
    // size and clear colour; otherwise everything is drawn.
    full = full || !_haveFrame || !device.KeepsFrame() || &device != _lastDevice || width != _lastWidth ||
           height != _lastHeight || !(clear == _lastClear);
    _region.Clear();
    if (!full) {
        list.Diff(onScreen, _region);
        // With no difference the device gets no frame at all. The new list matches the screen, so
        // it can serve as the reference next time, and the _last* members already agree.
        if (_region.Empty()) {
            _context._device = nullptr;
            return false;
        }
        // HoldWholeDraws comes first because it may enlarge the region, and the area must be
        // measured afterwards. If it cannot settle, or the region is too large a share of the
        // screen, the whole frame is drawn.
        full = !HoldWholeDraws() ||
               static_cast<float>(_region.Area()) > kPartialShare * static_cast<float>(width) * height;
    }

    // Matches the SetClip(std::nullopt) sent below; ApplyClip skips calls on the strength of this
    // copy, so the two must agree.
    _deviceClip.reset();
    if (full) {
        device.BeginFrame(clear);
        device.SetClip(std::nullopt);
        Replay(std::nullopt);
        _report.pixels = static_cast<long long>(width) * height;
    } else {
        device.BeginPartialFrame(clear, _region.Rects());
        device.SetClip(std::nullopt);
        // A draw that touches several rectangles is sent once for each of them, cut to that
        // rectangle.
        for (const RectI& r : _region.Rects())
            Replay(r);
        _report.regions = _region.Rects().size();
        _report.pixels = _region.Area();
    }
    ApplyClip(std::nullopt);
    device.EndFrame();
    _report.drawn = true;
    _report.full = full;
    _haveFrame = true;
    _lastDevice = &device;
    _lastWidth = width;
    _lastHeight = height;
    _lastClear = clear;
    _context._device = nullptr;
    return true;
}

// Recorded subtrees stand only on the same device and screen, and while no change said nothing
// about where it happened.
void SceneRenderer::Forget(const RenderDevice& device, int width, int height) {
    const uint64_t last = _generation;
    // Each recording gets a fresh generation. Walk later compares a node's change number with the
    // generation it was recorded under to see whether the node has changed since.
    _generation = Node::NextChangeGeneration();
    ++_records;
    // Kept draws point at textures: none may have gone since (the budget, a sweep).
    const RenderCacheStats stats = device.CacheStats();
    // A drop in texture bytes shows that textures went away even when the eviction count did not
    // move.
    if (!_keepsSubtrees || &device != _recordDevice || width != _recordWidth || height != _recordHeight ||
        Node::SceneChangedAt() > last || stats.evictions != _evictions || stats.textureBytes < _textureBytes)
        _recorded.clear();
    _evictions = stats.evictions;
    _textureBytes = stats.textureBytes;
    _recordDevice = &device;
    _recordWidth = width;
    _recordHeight = height;
}

void SceneRenderer::Record(const Node& root, const Affine& canvasToDevice) {
    _nodesWalked = 0;
    _kept = 0;
    _deferred.clear();
    _convexClips.clear();
    _context._drawCalls = 0;
    _context._clip.reset();
    _context._coarse = false;
    // The index -1 stands for no convex mask; the root starts fully opaque and without a clip.
    Walk(root, canvasToDevice, {}, true, 1.0f, std::nullopt, -1);
    // Subtrees neither walked nor kept this frame (gone, hidden, or below a kept one) go.
    if (_recorded.size() > 2 * _kept + 64) {
        std::erase_if(_recorded, [this](const auto& entry) { return entry.second.record != _records; });
    }
    if (!_deferred.empty()) {
        // Equal sorting orders fall back to the sequence number, so those graphics keep their tree
        // order, which std::sort alone would not promise.
        std::sort(_deferred.begin(), _deferred.end(), [](const Deferred& a, const Deferred& b) {
            return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
        });
        for (const Deferred& d : _deferred)
            DrawGraphic(*d.graphic, d.toDevice, d.alpha, d.clip, d.convex);
    }
    // The pointer leads into _convexClips, which is cleared at the next recording.
    _context._convex = nullptr;
}

bool SceneRenderer::HoldWholeDraws() {
    const DisplayList& list = _lists[_current];
    // Each pass can only grow the region; a few settle any real frame.
    for (int pass = 0; pass < 8; ++pass) {
        bool grew = false;
        for (const DrawCommand& c : list.Commands()) {
            // A draw that must stay in one piece and is only partly inside the region pulls its
            // full bounds in. That may touch another such draw, hence the repeated passes; if they
            // do not settle, the caller draws the full frame.
            if (!c.wholeOnly || !_region.Intersects(c.bounds) || _region.HoldsWhole(c.bounds)) continue;
            _region.AddWhole(c.bounds);
            grew = true;
        }
        if (!grew) return true;
    }
    return false;
}

void SceneRenderer::Replay(const std::optional<RectI>& region) {
    const DisplayList& list = _lists[_current];
    RenderDevice& device = *_context._device;
    for (const DrawCommand& c : list.Commands()) {
        // Commands keep their recorded order, since later draws cover earlier ones; those outside
        // the region are skipped.
        if (region && !Overlap(c.bounds, *region)) continue;
        ApplyClip(region ? Intersection(c.clip, *region) : c.clip);
        device.DrawGeometry(c.texture, list.Vertices(c), list.Indices(c));
    }
}

void SceneRenderer::ApplyClip(const std::optional<RectI>& clip) {
    // Runs of commands with the same clip cost a single device call.
    if (clip == _deviceClip) return;
    _deviceClip = clip;
    _context._device->SetClip(clip);
}

// Adds the mask's outline in device space, cut to the enclosing mask, and returns its index. A
// clip with no points means nothing below it shows, which is how flat masks and masks outside
// their parent end.
int SceneRenderer::PushConvexClip(const ConvexMask& mask, const Affine& toDevice, const Rect& rect,
                                  int parent) {
    std::array<Vec2, ConvexMask::MaxPoints> outline;
    const size_t n = mask.Outline(rect, outline);
    TransformPoints(std::span<Vec2>(outline.data(), n), toDevice);
    const std::span<const Vec2> own(outline.data(), n);
    const int index = static_cast<int>(_convexClips.size());
    // The entry is added before any reference to the parent is taken, because growing the vector
    // would invalidate one.
    DeviceClip& c = _convexClips.emplace_back();
    if (std::fabs(SignedArea(own)) < 1e-3f) return index;  // squashed flat: nothing shows
    if (parent < 0) {
        std::copy(own.begin(), own.end(), c.points.begin());
        c.count = n;
    } else {
        const DeviceClip& above = _convexClips[static_cast<size_t>(parent)];
        if (above.count == 0) return index;
        const size_t m = ClipConvex(own, above.View(), _clipOut, _clipScratch);
        if (m > DeviceClip::Capacity) {
            // Only deep nests of many-sided masks get here; the outer clip still holds.
            if (!_clipOverflowReported) {
                _clipOverflowReported = true;
                Log::Warning(
                    "SceneRenderer: nested convex masks have too many corners; an inner one is ignored");
            }
            c = above;
            return index;
        }
        std::copy(_clipOut.begin(), _clipOut.begin() + static_cast<std::ptrdiff_t>(m), c.points.begin());
        c.count = m;
        if (m < 3 || std::fabs(SignedArea(c.View())) < 1e-3f) {
            c.count = 0;
            return index;
        }
    }
    // The winding depends on the outline and on mirroring in the transform, so its sign is stored
    // for Contains.
    c.side = SignedArea(c.View()) > 0 ? 1.0f : -1.0f;
    c.min = c.max = c.points[0];
    for (size_t i = 1; i < c.count; ++i) {
        c.min = {std::min(c.min.x, c.points[i].x), std::min(c.min.y, c.points[i].y)};
        c.max = {std::max(c.max.x, c.points[i].x), std::max(c.max.y, c.points[i].y)};
    }
    return index;
}

void SceneRenderer::DrawGraphic(Graphic& graphic, const Affine& toDevice, float alpha,
                                const std::optional<RectI>& clip, int convex) {
    const bool masked = graphic.ClippedByMasks();
    // A graphic that is not clipped by masks ignores both the rectangle and the convex shape.
    const std::optional<RectI> use = masked ? clip : std::nullopt;
    if (use && (use->w <= 0 || use->h <= 0)) return;
    const DeviceClip* shape = masked && convex >= 0 ? &_convexClips[static_cast<size_t>(convex)] : nullptr;
    if (shape && shape->count == 0) return;
    _context._convex = shape;
    _context._clip = use;
    _context._toDevice = toDevice;
    _context._alpha = alpha;
    // Set only around Draw, so that size history is tracked for this graphic and not outside a
    // draw.
    _context._graphic = &graphic;
    graphic.Draw(_context);
    _context._graphic = nullptr;
}

namespace {

bool SameAffine(const Affine& x, const Affine& y) {
    // Compared exactly, because recorded vertices are already in device space and even a small
    // shift makes them out of date.
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

}  // namespace

// Copies a subtree's commands from the previous list, and does the bookkeeping that drawing it
// would have done: it marks the textures as used, carries the size histories on and adds the draw
// calls.
void SceneRenderer::Reuse(Recorded& recorded) {
    const DisplayList& before = _lists[_current ^ 1];
    DisplayList& list = *_context._list;
    const size_t first = list.Commands().size();
    list.Append(before, recorded.firstCommand, recorded.commandCount);
    for (const DrawCommand& c : list.Commands().subspan(first))
        if (c.texture) _context._device->KeepTexture(c.texture);
    const std::vector<Graphic*>& sizedBefore = _sizedBy[_current ^ 1];
    const size_t firstSized = _context._sized->size();
    for (size_t k = recorded.firstSized; k < recorded.firstSized + recorded.sizedCount; ++k)
        _context.Hold(*sizedBefore[k]);
    // The recording now points into the new list, which next frame copies from. Entries of nodes
    // further down are not renewed, so those nodes are walked once when this one stops being
    // reusable.
    recorded.firstCommand = static_cast<uint32_t>(first);
    recorded.firstSized = static_cast<uint32_t>(firstSized);
    recorded.record = _records;
    _context._drawCalls += recorded.drawCalls;
    ++_kept;
}

// Adds a node and its descendants to the list, by copying or by walking, and returns whether the
// result could be reused. An inactive node adds nothing and counts as steady.
bool SceneRenderer::Walk(const Node& node, const Affine& parentToDevice, Vec2 parentSize, bool isRoot,
                         float alpha, const std::optional<RectI>& clip, int convex) {
    if (!node.ActiveSelf()) return true;
    const Affine toDevice = parentToDevice * (isRoot ? node.LocalMatrix() : node.LocalMatrixIn(parentSize));
    const Vec2 size = isRoot ? node.Size() : node.SizeIn(parentSize);
    // Below a convex mask the draws depend on the mask's outline too: walked every time.
    const bool keep = _keepsSubtrees && convex < 0;
    if (keep) {
        auto it = _recorded.find(&node);
        if (it != _recorded.end()) {
            Recorded& r = it->second;
            // The recording must come from the pass directly before, since its offsets refer to
            // that list, and every input handed down from the parent must be equal. The eviction
            // count is read again because drawing earlier nodes in this pass may have pushed out
            // textures.
            if (_context._device->CacheStats().evictions == _evictions && r.record + 1 == _records &&
                node.ChangedAt() <= r.generation && SameAffine(r.toDevice, toDevice) && r.size == size &&
                r.alpha == alpha && r.clip == clip) {
                Reuse(r);
                return true;
            }
        }
    }
    ++_nodesWalked;
    const size_t firstCommand = _context._list->Commands().size();
    const size_t firstSized = _context._sized->size();
    const size_t firstDeferred = _deferred.size();
    const size_t drawCallsBefore = _context._drawCalls;
    const bool coarseBefore = _context._coarse;
    // Cleared to learn whether this subtree alone drew at a coarse size; the earlier value is
    // merged back afterwards so that the ancestors see both.
    _context._coarse = false;
    // Deferred graphics are recorded after the whole tree, outside this subtree's run of commands,
    // so a copy of that run would miss them.
    const bool steady = WalkNode(node, toDevice, size, alpha, clip, convex) &&
                        _deferred.size() == firstDeferred && !_context._coarse;
    _context._coarse = _context._coarse || coarseBefore;
    if (keep && steady) {
        // Taken only after the children were walked, with their own entries added. The run from
        // firstCommand covers the whole subtree, because Walk goes depth first.
        Recorded& r = _recorded[&node];
        r.generation = _generation;
        r.record = _records;
        r.toDevice = toDevice;
        r.size = size;
        r.alpha = alpha;
        r.clip = clip;
        r.firstCommand = static_cast<uint32_t>(firstCommand);
        r.commandCount = static_cast<uint32_t>(_context._list->Commands().size() - firstCommand);
        r.firstSized = static_cast<uint32_t>(firstSized);
        r.sizedCount = static_cast<uint32_t>(_context._sized->size() - firstSized);
        r.drawCalls = static_cast<uint32_t>(_context._drawCalls - drawCallsBefore);
        ++_kept;
    }
    // The result is passed up even below a convex mask, where nothing is kept, so a node above the
    // mask can still be kept with everything under it.
    return steady;
}

bool SceneRenderer::WalkNode(const Node& node, const Affine& toDevice, Vec2 size, float alpha,
                             const std::optional<RectI>& clip, int convex) {
    const unsigned char kinds = node.ComponentKinds();
    bool steady = true;
    if (kinds & Component::KindGroup) {
        for (size_t i = 0; i < node.ComponentCount(); ++i) {
            const Component* c = node.ComponentAt(i);
            // Only a canvas group has the kind (and only a graphic the graphic kind, below).
            if (!(c->Kinds() & Component::KindGroup)) continue;
            auto* g = static_cast<const CanvasGroup*>(c);
            // Group alphas multiply down the tree: 0.5 inside 0.5 shows at 0.25.
            if (g->Enabled()) alpha *= g->Alpha();
        }
        if (alpha <= 0) return true;  // nothing below can show
    }
    if (kinds & Component::KindGraphic) {
        for (size_t i = 0; i < node.ComponentCount(); ++i) {
            Component* c = node.ComponentAt(i);
            if (!(c->Kinds() & Component::KindGraphic)) continue;
            auto* g = static_cast<Graphic*>(c);
            if (!g->Enabled()) continue;
            // Such a graphic may look different without its node having changed, so no subtree
            // holding it may be reused.
            if (!g->DrawsOnlyItsState()) steady = false;
            if (g->SortingOrder() != 0) {
                // Stores the clip as an index, not a pointer, because _convexClips may still grow
                // before this is drawn.
                _deferred.push_back({g, toDevice, alpha, clip, convex, g->SortingOrder(), _deferred.size()});
            } else {
                DrawGraphic(*g, toDevice, alpha, clip, convex);
            }
        }
    }
    // Masks on this node limit its children only; its own graphics were drawn above with the
    // inherited clips.
    std::optional<RectI> childClip = clip;
    int childConvex = convex;
    if (kinds & Component::KindMask) {
        // Local coordinates start at the pivot: size 100 by 40 with pivot (0.5, 0.5) gives a
        // rectangle from (-50, -20).
        const Rect r{-node.Pivot().x * size.x, -node.Pivot().y * size.y, size.x, size.y};
        for (size_t i = 0; i < node.ComponentCount(); ++i) {
            const Component* c = node.ComponentAt(i);
            if (!c->Enabled()) continue;
            if (dynamic_cast<const RectMask*>(c)) {
                childClip = Intersection(childClip, DeviceBounds(toDevice, r));
            } else if (auto* m = dynamic_cast<const ConvexMask*>(c)) {
                childConvex = PushConvexClip(*m, toDevice, r, childConvex);
            }
        }
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        // Every child is walked even after one proves unsteady, since each must still be drawn.
        if (!Walk(*node.Child(i), toDevice, size, false, alpha, childClip, childConvex)) steady = false;
    }
    return steady;
}

}  // namespace flasko
