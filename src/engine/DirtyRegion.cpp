#include "engine/DirtyRegion.h"

#include <algorithm>
#include <limits>

namespace flasko {

bool IsEmpty(const RectI& r) {
    return r.w <= 0 || r.h <= 0;
}

RectI Intersection(const RectI& a, const RectI& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

std::optional<RectI> Intersection(const std::optional<RectI>& a, const RectI& b) {
    return a ? Intersection(*a, b) : b;
}

RectI Union(const RectI& a, const RectI& b) {
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const RectI& a, const RectI& b) {
    return !IsEmpty(Intersection(a, b));
}

bool Contains(const RectI& outer, const RectI& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

long long Area(const RectI& r) {
    return IsEmpty(r) ? 0 : static_cast<long long>(r.w) * r.h;
}

void DirtyRegion::RemoveAt(size_t index) {
    _rects[index] = _rects[_count - 1];
    --_count;
}

void DirtyRegion::Add(const RectI& rect) {
    if (IsEmpty(rect)) return;
    RectI r = rect;
    for (;;) {
        bool merged = false;
        for (size_t i = 0; i < _count; ++i) {
            // Overlapping rectangles merge; so do near ones whose bounds waste little.
            const RectI u = Union(_rects[i], r);
            if (Overlap(_rects[i], r) ||
                flasko::Area(u) * 4 <= (flasko::Area(_rects[i]) + flasko::Area(r)) * 5) {
                r = u;
                RemoveAt(i);
                merged = true;
                break;
            }
        }
        if (merged) continue;
        if (_count < MaxRects) {
            _rects[_count++] = r;
            return;
        }
        size_t best = 0;
        long long growth = std::numeric_limits<long long>::max();
        for (size_t i = 0; i < _count; ++i) {
            const long long g = flasko::Area(Union(_rects[i], r)) - flasko::Area(_rects[i]);
            if (g < growth) {
                growth = g;
                best = i;
            }
        }
        r = Union(_rects[best], r);
        RemoveAt(best);
    }
}

long long DirtyRegion::Area() const {
    long long sum = 0;
    for (size_t i = 0; i < _count; ++i)
        sum += flasko::Area(_rects[i]);
    return sum;
}

bool DirtyRegion::Intersects(const RectI& rect) const {
    for (size_t i = 0; i < _count; ++i)
        if (Overlap(_rects[i], rect)) return true;
    return false;
}

bool DirtyRegion::HoldsWhole(const RectI& rect) const {
    for (size_t i = 0; i < _count; ++i)
        if (Contains(_rects[i], rect)) return true;
    return false;
}

}  // namespace flasko
