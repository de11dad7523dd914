/*
 * Rectangle arithmetic on half-open integer boxes, and on top of it a region that stays a set of
 * at most MaxRects boxes, none overlapping another. Add cuts a new box against the stored ones,
 * Place stores a piece that is clear of them, and MergeNeighbours then joins boxes where that
 * costs little. Absorb is the step that keeps boxes apart whenever one grows: it swallows what the
 * larger bounds now meet. The order of the stored boxes means nothing, since removal moves the
 * last one into the gap.
 */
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
    // Boxes that only touch share no pixel: {0,0,10,10} and {10,0,5,5} give width 10 - 10 = 0,
    // which counts as empty.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

std::optional<RectI> Intersection(const std::optional<RectI>& a, const RectI& b) {
    // No first rectangle means no limit, so the second comes back uncut.
    return a ? Intersection(*a, b) : b;
}

RectI Union(const RectI& a, const RectI& b) {
    // An empty box is skipped whatever its position; otherwise its x and y would stretch the
    // bounds.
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
    // Widened before multiplying, so a large box does not overflow int.
    return IsEmpty(r) ? 0 : static_cast<long long>(r.w) * r.h;
}

namespace {

// Rectangles that touch or nearly so merge when their bounds add little.
bool WorthMerging(const RectI& a, const RectI& b) {
    // The bounds may exceed the summed areas by one eighth. Two 10x10 boxes side by side with a
    // gap of 2 merge (220 * 8 = 1760 <= 200 * 9 = 1800); with a gap of 3 they do not (1840).
    return Area(Union(a, b)) * 8 <= (Area(a) + Area(b)) * 9;
}

}  // namespace

void DirtyRegion::RemoveAt(size_t index) {
    // Constant time, but the box now at this index is a different one, so a loop that goes on must
    // look at the index again.
    _rects[index] = _rects[_count - 1];
    --_count;
}

void DirtyRegion::Add(const RectI& rect) {
    if (IsEmpty(rect)) return;
    // Pieces still to place; each overlap cuts a piece into at most four outside the rectangle it
    // overlaps, so every piece ends up outside all others, inside one, or merged.
    std::array<RectI, 64> pending;
    size_t count = 0;
    pending[count++] = rect;
    while (count > 0) {
        const RectI r = pending[--count];
        bool placed = false;
        for (size_t i = 0; i < _count && !placed; ++i) {
            const RectI e = _rects[i];
            if (Contains(e, r)) {
                placed = true;
            } else if (Contains(r, e)) {
                RemoveAt(i);
                // The stored box is gone, but others may still meet r, so it goes back to be
                // tested from the start. Its slot was freed by the pop above.
                pending[count++] = r;
                placed = true;
            } else if (Overlap(e, r)) {
                placed = true;
                // Without room for four more pieces, precision is given up: the two become their
                // bounds, and pieces still pending are tested against that later.
                if (count + 4 > pending.size()) {
                    RectI merged = Union(e, r);
                    RemoveAt(i);
                    Absorb(merged);
                    Place(merged);
                    continue;
                }
                const int ex1 = e.x + e.w, ey1 = e.y + e.h, rx1 = r.x + r.w, ry1 = r.y + r.h;
                // Top and bottom strips take r's full width; left and right ones only the rows
                // shared with e, so the pieces never overlap. With e {0,0,10,10} and r {5,5,10,10}
                // this leaves {5,10,10,5} and {10,5,5,5}, 75 pixels of r's 100.
                const int midTop = std::max(r.y, e.y), midBottom = std::min(ry1, ey1);
                if (r.y < e.y) pending[count++] = {r.x, r.y, r.w, e.y - r.y};
                if (ry1 > ey1) pending[count++] = {r.x, ey1, r.w, ry1 - ey1};
                if (r.x < e.x) pending[count++] = {r.x, midTop, e.x - r.x, midBottom - midTop};
                if (rx1 > ex1) pending[count++] = {ex1, midTop, rx1 - ex1, midBottom - midTop};
            }
        }
        if (!placed) Place(r);
    }
    MergeNeighbours();
}

void DirtyRegion::Place(RectI r) {
    if (_count < MaxRects) {
        _rects[_count++] = r;
        return;
    }
    // Too many: it joins the rectangle it grows least, and their bounds take in what they overlap.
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
    // The grown box may reach others. The removal above freed the slot that the store below uses.
    Absorb(r);
    _rects[_count++] = r;
}

void DirtyRegion::MergeNeighbours() {
    // Two rectangles whose bounds add little and meet no third one become those bounds.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < _count && !merged; ++i) {
            for (size_t j = i + 1; j < _count && !merged; ++j) {
                const RectI u = Union(_rects[i], _rects[j]);
                if (!WorthMerging(_rects[i], _rects[j])) continue;
                // A third box meeting the bounds would overlap the merged one, so such a pair
                // stays as it is.
                bool clear = true;
                for (size_t k = 0; k < _count && clear; ++k)
                    clear = k == i || k == j || !Overlap(_rects[k], u);
                if (!clear) continue;
                _rects[i] = u;
                // j is above i, so moving the last box into j leaves the merged one at i
                // untouched.
                RemoveAt(j);
                merged = true;
            }
        }
    }
}

void DirtyRegion::AddWhole(const RectI& rect) {
    if (IsEmpty(rect)) return;
    RectI r = rect;
    // After this r overlaps no stored box, so Add has nothing to cut and r stays in one piece;
    // later merging can only enlarge the box that holds it.
    Absorb(r);
    Add(r);
}

void DirtyRegion::Absorb(RectI& r) {
    for (size_t i = 0; i < _count;) {
        if (Overlap(_rects[i], r)) {
            r = Union(_rects[i], r);
            RemoveAt(i);
            // The larger bounds may now meet boxes already passed, so the scan starts again. Each
            // restart removes a box, so it ends.
            i = 0;
        } else {
            ++i;
        }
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
