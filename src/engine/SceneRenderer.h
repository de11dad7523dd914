#pragma once
// Draws the canvas through a RenderDevice: layers and children in sibling order (inactive
// subtrees skipped), each node's rotation and scale about its pivot, canvas-group alpha
// multiplied down the tree, rect masks as axis-aligned clips, and graphics with a sorting order
// after everything else. Buffers are reused, so a steady frame allocates nothing.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/Affine.h"
#include "engine/Mesh.h"
#include "engine/Node.h"
#include "engine/RenderDevice.h"

namespace flasko {

class Graphic;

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
    // Node-space triangles, colours multiplied by `tint` and the alpha.
    void DrawMesh(const Texture* texture, const Mesh& mesh, Color tint);

private:
    friend class SceneRenderer;
    RenderDevice* _device = nullptr;
    Affine _toDevice;
    float _alpha = 1;
    Mesh _mesh;
    std::vector<Vertex> _vertices;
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
        int order;
        size_t sequence;
    };
    void Walk(const Node& node, const Affine& parentToDevice, Vec2 parentSize, bool isRoot, float alpha,
              const std::optional<RectI>& clip);
    void DrawGraphic(Graphic& graphic, const Affine& toDevice, float alpha, const std::optional<RectI>& clip);
    void ApplyClip(const std::optional<RectI>& clip);

    RenderContext _context;
    std::vector<Deferred> _deferred;
    std::optional<RectI> _deviceClip;
};

}  // namespace flasko
