/*
 * Records a frame's draws into three flat arrays and compares two such recordings to find the
 * pixels that may differ. Add works out the pixel bounds and the digest of a draw, and drops draws
 * that cannot show. Diff walks both command lists in step and relies on those two values alone,
 * never on the vertices. Vertex and index ranges lie back to back in command order, which lets
 * Append copy a run of draws as one block.
 */
#include "engine/DisplayList.h"

#include <algorithm>
#include <cmath>

#include "engine/DirtyRegion.h"
#include "engine/Hash64.h"

namespace flasko {

namespace {

// Filtering and rounding reach a little past a draw's vertices.
constexpr int kBoundsMargin = 2;
// How far ahead the diff looks for a draw that moved in the list (one inserted or removed).
constexpr size_t kLookAhead = 48;

bool SameDraw(const DrawCommand& a, const DrawCommand& b) {
    // The bounds also depend on the screen, which the digest does not include.
    return a.digest == b.digest && a.bounds == b.bounds;
}

}  // namespace

void DisplayList::Clear() {
    _commands.clear();
    _vertices.clear();
    _indices.clear();
}

void DisplayList::Add(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                      const std::optional<RectI>& clip, const RectI& screen, bool wholeOnly) {
    if (vertices.empty()) return;
    float x0 = vertices[0].position.x, y0 = vertices[0].position.y, x1 = x0, y1 = y0;
    for (const Vertex& v : vertices) {
        x0 = std::min(x0, v.position.x);
        y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x);
        y1 = std::max(y1, v.position.y);
    }
    // Written as a negated test so that a NaN bound fails it too; the limit also keeps the casts
    // to int below in range.
    if (!(x0 > -1e7f && y0 > -1e7f && x1 < 1e7f && y1 < 1e7f)) return;  // nothing sensible to draw
    // Rounded outward, then widened by the margin: x from 10.3 to 20.6 becomes 8 to 23, a width of
    // 15.
    const int ix0 = static_cast<int>(std::floor(x0)) - kBoundsMargin;
    const int iy0 = static_cast<int>(std::floor(y0)) - kBoundsMargin;
    const int ix1 = static_cast<int>(std::ceil(x1)) + kBoundsMargin;
    const int iy1 = static_cast<int>(std::ceil(y1)) + kBoundsMargin;
    RectI bounds = Intersection(RectI{ix0, iy0, ix1 - ix0, iy1 - iy0}, screen);
    if (clip) bounds = Intersection(bounds, *clip);
    if (IsEmpty(bounds)) return;

    DrawCommand c;
    c.texture = texture;
    // The offsets must be taken before the arrays grow at the end of this method.
    c.firstVertex = static_cast<uint32_t>(_vertices.size());
    c.vertexCount = static_cast<uint32_t>(vertices.size());
    c.firstIndex = static_cast<uint32_t>(_indices.size());
    c.indexCount = static_cast<uint32_t>(indices.size());
    c.clip = clip;
    c.bounds = bounds;
    c.wholeOnly = wholeOnly;
    uint64_t h = HashMix(0x51ED270B27A4A1DDull, texture ? texture->Serial() : 0);
    // A draw without a clip mixes in 1 twice. Only the clip {0,1,0,1} would give the same values,
    // and that one is empty, so it was dropped above.
    h = HashMix(h, clip ? (static_cast<uint64_t>(static_cast<uint32_t>(clip->x)) << 32 |
                           static_cast<uint32_t>(clip->y))
                        : 1);
    h = HashMix(h, clip ? (static_cast<uint64_t>(static_cast<uint32_t>(clip->w)) << 32 |
                           static_cast<uint32_t>(clip->h))
                        : 1);
    // The counts go in ahead of the bytes, so the split between vertex and index data is part of
    // the digest.
    h = HashMix(h, vertices.size());
    h = HashBytes(vertices.data(), vertices.size_bytes(), h);
    h = HashMix(h, indices.size());
    h = HashBytes(indices.data(), indices.size_bytes(), h);
    c.digest = h;
    _commands.push_back(c);
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
    _indices.insert(_indices.end(), indices.begin(), indices.end());
}

void DisplayList::Append(const DisplayList& from, size_t first, size_t count) {
    if (count == 0) return;
    const DrawCommand& a = from._commands[first];
    const DrawCommand& b = from._commands[first + count - 1];
    // The shift may wrap below zero, and unsigned arithmetic still comes out right: moving a draw
    // from vertex 100 to 40 adds -60 modulo 2^32. The index values themselves are copied
    // unchanged; only the ranges move.
    const uint32_t vertexShift = static_cast<uint32_t>(_vertices.size()) - a.firstVertex;
    const uint32_t indexShift = static_cast<uint32_t>(_indices.size()) - a.firstIndex;
    _vertices.insert(_vertices.end(), from._vertices.begin() + a.firstVertex,
                     from._vertices.begin() + b.firstVertex + b.vertexCount);
    _indices.insert(_indices.end(), from._indices.begin() + a.firstIndex,
                    from._indices.begin() + b.firstIndex + b.indexCount);
    for (size_t k = first; k < first + count; ++k) {
        DrawCommand c = from._commands[k];
        c.firstVertex += vertexShift;
        c.firstIndex += indexShift;
        _commands.push_back(c);
    }
}

// The draws matched here are the same in both lists and keep their order, so every pixel that no
// unmatched draw touches is drawn by the same draws in the same order: it cannot differ.
void DisplayList::Diff(const DisplayList& previous, DirtyRegion& region) const {
    const std::span<const DrawCommand> before = previous.Commands();
    const std::span<const DrawCommand> now = Commands();
    size_t i = 0, j = 0;
    auto findAhead = [](std::span<const DrawCommand> list, size_t from, const DrawCommand& wanted) {
        // The window bounds the cost of a mismatch. Not found is reported as the list's size,
        // which the callers below test for.
        const size_t end = std::min(list.size(), from + kLookAhead);
        for (size_t k = from; k < end; ++k)
            if (SameDraw(list[k], wanted)) return k;
        return list.size();
    };
    while (i < before.size() && j < now.size()) {
        if (SameDraw(before[i], now[j])) {
            ++i;
            ++j;
            continue;
        }
        const size_t p = findAhead(before, i + 1, now[j]);  // draws of the last frame that are gone
        const size_t q = findAhead(now, j + 1, before[i]);  // draws that are new
        // The shorter skip wins, and a tie skips old draws. For A B C followed by A C, the C is
        // found one ahead in the old list, so only B's bounds are added and C matches again. When
        // A B becomes B A, A is added here as gone and once more by the last loop as new.
        if (p < before.size() && (q >= now.size() || p - i <= q - j)) {
            for (; i < p; ++i)
                region.Add(before[i].bounds);
        } else if (q < now.size()) {
            for (; j < q; ++j)
                region.Add(now[j].bounds);
        } else {
            // Neither draw turns up ahead, so one is taken as replacing the other: the old bounds
            // must be repainted and the new ones drawn.
            region.Add(before[i++].bounds);
            region.Add(now[j++].bounds);
        }
    }
    // One list has run out; what remains in the other has no partner.
    for (; i < before.size(); ++i)
        region.Add(before[i].bounds);
    for (; j < now.size(); ++j)
        region.Add(now[j].bounds);
}

}  // namespace flasko
