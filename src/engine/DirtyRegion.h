#pragma once
// The part of the screen a frame must redraw: a few rectangles in device pixels that never
// overlap, so each can be cleared and redrawn on its own. A rectangle that overlaps others is cut
// into the pieces outside them; rectangles merge into their bounds when that adds little, and the
// two that grow least merge once there are too many.
#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "engine/RenderDevice.h"

namespace flasko {

bool IsEmpty(const RectI& r);
RectI Intersection(const RectI& a, const RectI& b);  // empty (w or h 0) when they do not meet
std::optional<RectI> Intersection(const std::optional<RectI>& a, const RectI& b);
RectI Union(const RectI& a, const RectI& b);
bool Overlap(const RectI& a, const RectI& b);
bool Contains(const RectI& outer, const RectI& inner);
long long Area(const RectI& r);

class DirtyRegion {
public:
    static constexpr size_t MaxRects = 16;

    void Clear() { _count = 0; }
    void Add(const RectI& rect);  // empty rectangles are ignored
    // Adds the rectangle so that one rectangle of the region holds it whole.
    void AddWhole(const RectI& rect);
    bool Empty() const { return _count == 0; }
    std::span<const RectI> Rects() const { return {_rects.data(), _count}; }
    long long Area() const;
    bool Intersects(const RectI& rect) const;
    // Whether `rect` lies wholly inside one of the rectangles.
    bool HoldsWhole(const RectI& rect) const;

private:
    void RemoveAt(size_t index);
    void Absorb(RectI& rect);  // takes every rectangle it overlaps into its bounds
    void Place(RectI rect);    // one that overlaps none
    void MergeNeighbours();
    std::array<RectI, MaxRects> _rects{};
    size_t _count = 0;
};

}  // namespace flasko
