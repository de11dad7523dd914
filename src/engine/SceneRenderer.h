#pragma once
// Draws the canvas through a RenderDevice: layers and children in sibling order (inactive
// subtrees skipped), each node's rotation and scale about its pivot, canvas-group alpha
// multiplied down the tree, rect masks as axis-aligned clips, convex masks by cutting the triangles
// themselves, and graphics with a sorting order after everything else. Buffers are reused, so a
// steady frame allocates nothing.
//
// A frame is first recorded as a display list. On a device that keeps its last frame, only the
// places where the new list differs from the last drawn one are cleared and redrawn (a full frame
// when most of the screen changed), and a frame that changes nothing is not drawn at all.
//
// Recording costs what changed: a subtree in which no node changed since the last frame (nodes
// mark their changes, see Node::MarkChanged), at the same place, alpha and clip, gets the draws
// it recorded then, without being walked. Subtrees with graphics that animate by themselves, or
// below a convex mask, are walked every frame.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Affine.h"
#include "engine/ConvexMask.h"
#include "engine/DirtyRegion.h"
#include "engine/DisplayList.h"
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
    // The device pixels per unit a text of `fontSize` units is rasterised at: PixelsPerUnit(), or
    // while its size changes from frame to frame a coarser step (its quad is stretched to size).
    float TextPixelsPerUnit(float fontSize);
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
    void Record(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices);
    // Whether the drawing graphic asks for another size than in the frame before (it animates).
    bool Changing(int width, int height);
    // A graphic whose recorded draws stand in this frame asks for the size it asked for before.
    void Hold(Graphic& graphic);

    RenderDevice* _device = nullptr;
    Graphic* _graphic = nullptr;  // the one drawing
    uint64_t _frame = 0;          // the frame being recorded
    bool _coarse = false;         // a sprite of this frame was rasterised coarsely
    DisplayList* _list = nullptr;
    std::vector<Graphic*>* _sized = nullptr;  // the graphics that asked for a size this frame
    RectI _screen;
    std::optional<RectI> _clip;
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

// What the last Render did.
struct FrameReport {
    bool drawn = false;    // false: nothing differed from the frame on screen
    bool full = false;     // the whole screen was cleared and drawn
    size_t regions = 0;    // rectangles redrawn in a partial frame
    long long pixels = 0;  // pixels cleared and redrawn
};

class SceneRenderer {
public:
    // One frame of the tree under `root` (the canvas root). With `full`, or when the device keeps
    // no frame, everything is cleared and drawn; otherwise only what changed since the last drawn
    // frame. Returns whether anything was drawn. `frame` numbers the app's frames (sprites whose
    // size changes from one frame to the next are rasterised coarsely); by default the next one.
    bool Render(RenderDevice& device, const Node& root, const Affine& canvasToDevice, Color clear,
                bool full = false, std::optional<uint64_t> frame = std::nullopt);
    size_t DrawCalls() const { return _context._drawCalls; }
    const FrameReport& LastFrame() const { return _report; }
    // The rectangles the last partial frame redrew (empty after a whole one).
    std::span<const RectI> LastRegions() const {
        return _report.full ? std::span<const RectI>() : _region.Rects();
    }
    // Draws the next frame whole (the device's pixels were lost or replaced).
    void Invalidate() { _haveFrame = false; }
    // The last recorded frame showed a sprite rasterised coarsely while its size changed: the
    // next frame must be recorded too, so the exact raster replaces it once the size holds.
    bool ShowedCoarseSprites() const { return _context._coarse; }

    // A partial frame is drawn while it covers at most this share of the screen.
    static constexpr float kPartialShare = 0.5f;

    // Off: every frame walks the whole tree (a reference to compare with).
    void SetKeepsSubtrees(bool on) {
        _keepsSubtrees = on;
        _recorded.clear();
    }
    // Nodes walked in the last recorded frame (the rest kept their recorded draws).
    size_t NodesWalked() const { return _nodesWalked; }

private:
    void Record(const Node& root, const Affine& canvasToDevice);
    // Grows the region until no draw that must be drawn whole is cut by it; false when that takes
    // the whole screen.
    bool HoldWholeDraws();
    void Replay(const std::optional<RectI>& region);
    struct Deferred {
        Graphic* graphic;
        Affine toDevice;
        float alpha;
        std::optional<RectI> clip;
        int convex;
        int order;
        size_t sequence;
    };
    // Returns whether what the subtree recorded follows from its nodes' state and the arguments.
    bool Walk(const Node& node, const Affine& parentToDevice, Vec2 parentSize, bool isRoot, float alpha,
              const std::optional<RectI>& clip, int convex);
    // What a subtree recorded in the last frame: where its draws are in that frame's list.
    struct Recorded {
        uint64_t generation = 0;  // Node change generation of that frame
        uint64_t record = 0;      // the frame (count of Record calls)
        Affine toDevice;
        Vec2 size;
        float alpha = 1;
        std::optional<RectI> clip;
        uint32_t firstCommand = 0, commandCount = 0;
        uint32_t firstSized = 0, sizedCount = 0;
        uint32_t drawCalls = 0;
    };
    void Reuse(Recorded& recorded);
    // Records the node's own graphics, then its children.
    bool WalkNode(const Node& node, const Affine& toDevice, Vec2 size, float alpha,
                  const std::optional<RectI>& clip, int convex);
    void Forget(const RenderDevice& device, int width, int height);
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

    DisplayList _lists[2];
    std::vector<Graphic*> _sizedBy[2];  // by list: the graphics that asked for a sprite size
    std::unordered_map<const Node*, Recorded> _recorded;
    bool _keepsSubtrees = true;
    uint64_t _records = 0, _generation = 0;
    const RenderDevice* _recordDevice = nullptr;
    int _recordWidth = 0, _recordHeight = 0;
    size_t _nodesWalked = 0, _kept = 0;
    size_t _evictions = 0, _textureBytes = 0;  // the device's, when the frame began
    int _current = 0;  // _lists[_current] is being recorded; the other is the frame on screen
    bool _haveFrame = false;
    RenderDevice* _lastDevice = nullptr;
    int _lastWidth = 0, _lastHeight = 0;
    Color _lastClear;
    DirtyRegion _region;
    FrameReport _report;
};

}  // namespace flasko
