#pragma once
// Draws the canvas through a RenderDevice: layers and children in sibling order (inactive
// subtrees skipped), each node's rotation and scale about its pivot, canvas-group alpha
// multiplied down the tree, rect masks as axis-aligned clips, convex masks by cutting the triangles
// themselves, and graphics with a sorting order after everything else. Buffers are reused, so a
// steady frame allocates nothing.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/Affine.h"
#include "engine/ConvexMask.h"
#include "engine/Mesh.h"
#include "engine/Node.h"
#include "engine/RenderDevice.h"

namespace flasko {

class Graphic;

// The intersection of the convex masks above a graphic, in device pixels.
struct DeviceClip {
    static constexpr size_t Capacity = 3 * ConvexMask::MaxPoints;
    std::array<Vec2, Capacity> points{};
    size_t count = 0;  // 0: nothing shows (the masks do not overlap, or one has no area)
    float side = 1;    // +1 counter-clockwise, -1 clockwise: which side of an edge is inside
    Vec2 min, max;     // bounds, for the cheap rejects
    std::span<const Vec2> View() const { return {points.data(), count}; }
    bool Contains(Vec2 p) const;
};

// What a graphic sees while it draws: its node's transform to device pixels and its alpha.
class RenderContext {
public:
    RenderDevice& Device() { return *_device; }
    const Affine& ToDevice() const { return _toDevice; }
    float Alpha() const { return _alpha; }
    float PixelsPerUnit() const;  // device pixels per unit of the node's own space

    // The sprite rasterised for an area of `localSize` node units; null when it is missing.
    const Texture* Sprite(std::string_view name, Vec2 localSize);
    std::optional<Vec2> SpriteSize(std::string_view name) { return _device->SpriteSize(name); }

    // An empty mesh to fill and pass to DrawMesh.
    Mesh& ScratchMesh() {
        _mesh.Clear();
        return _mesh;
    }
    // Node-space triangles, colours multiplied by `tint` and the alpha, cut to the convex masks.
    void DrawMesh(const Texture* texture, const Mesh& mesh, Color tint);

private:
    friend class SceneRenderer;
    // Cuts the triangles of _vertices to the convex clip into _clipped; colours and texture
    // coordinates of the new corners come from their place in the original triangle.
    void ClipTriangles(std::span<const int> indices);

    RenderDevice* _device = nullptr;
    Affine _toDevice;
    float _alpha = 1;
    const DeviceClip* _convex = nullptr;
    Mesh _mesh;
    std::vector<Vertex> _vertices;
    std::vector<Vertex> _clipped;
    std::vector<int> _clippedIndices;
    std::array<Vec2, DeviceClip::Capacity + 3> _triangleOut{}, _triangleScratch{};
    std::unordered_set<std::string> _missing;  // sprites already reported
    size_t _drawCalls = 0;
};

class SceneRenderer {
public:
    // One frame: clears, draws the tree under `root` (the canvas root), ends the frame.
    void Render(RenderDevice& device, const Node& root, const Affine& canvasToDevice, Color clear);
    size_t DrawCalls() const { return _context._drawCalls; }

private:
    struct Deferred {
        Graphic* graphic;
        Affine toDevice;
        float alpha;
        std::optional<RectI> clip;
        int convex;
        int order;
        size_t sequence;
    };
    void Walk(const Node& node, const Affine& parentToDevice, Vec2 parentSize, bool isRoot, float alpha,
              const std::optional<RectI>& clip, int convex);
    void DrawGraphic(Graphic& graphic, const Affine& toDevice, float alpha, const std::optional<RectI>& clip,
                     int convex);
    void ApplyClip(const std::optional<RectI>& clip);
    // Adds the mask's outline, in device pixels and cut to the clip above it; returns its index.
    int PushConvexClip(const ConvexMask& mask, const Affine& toDevice, const Rect& rect, int parent);

    RenderContext _context;
    std::vector<Deferred> _deferred;
    std::vector<DeviceClip> _convexClips;  // this frame's, by index; the capacity stays
    std::array<Vec2, DeviceClip::Capacity + ConvexMask::MaxPoints> _clipOut{}, _clipScratch{};
    bool _clipOverflowReported = false;
    std::optional<RectI> _deviceClip;
};

}  // namespace flasko
