#pragma once
// One frame's draws as the device would get them, recorded before anything is drawn. Comparing a
// frame's list with the last drawn one tells which pixels can differ: only there is the frame
// redrawn. Each draw keeps a digest of everything that decides its pixels (texture, vertices,
// indices, clip), and the device pixels it can touch.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/RenderDevice.h"

namespace flasko {

class DirtyRegion;

struct DrawCommand {
    const Texture* texture = nullptr;
    uint32_t firstVertex = 0, vertexCount = 0;
    uint32_t firstIndex = 0, indexCount = 0;
    std::optional<RectI> clip;
    RectI bounds;  // device pixels it can change: its vertices' bounds, cut to the clip and screen
    uint64_t digest = 0;
    bool wholeOnly = false;  // the device draws other pixels when a clip cuts it (redraw it whole)
};

class DisplayList {
public:
    void Clear();
    // Records a draw; one that can change no pixel of `screen` is left out.
    void Add(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
             const std::optional<RectI>& clip, const RectI& screen, bool wholeOnly);

    // Appends `count` draws of another list from `first` on, as recorded there.
    void Append(const DisplayList& from, size_t first, size_t count);

    std::span<const DrawCommand> Commands() const { return _commands; }
    std::span<const Vertex> Vertices(const DrawCommand& c) const {
        return {_vertices.data() + c.firstVertex, c.vertexCount};
    }
    std::span<const int> Indices(const DrawCommand& c) const {
        return {_indices.data() + c.firstIndex, c.indexCount};
    }

    // Adds to `region` every place where this list and `previous` may draw different pixels: the
    // bounds of the draws that are not in both, in the same order, with the same digest.
    void Diff(const DisplayList& previous, DirtyRegion& region) const;

private:
    std::vector<DrawCommand> _commands;
    std::vector<Vertex> _vertices;
    std::vector<int> _indices;
};

}  // namespace flasko
