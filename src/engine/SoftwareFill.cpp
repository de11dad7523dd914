#include "engine/SoftwareFill.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace flasko {

namespace {

// SDL 2.26 keeps a vertex as its position truncated to a whole pixel, shifted left by one bit, and
// evaluates the edge functions in 32-bit ints. Within this many pixels of the origin none of them
// can overflow, so SDL's results are the exact ones computed here in 64 bits.
constexpr float kMaxFillCoordinate = 8000;

struct FillPoint {
    int x = 0, y = 0;
};

FillPoint ToFillPoint(const SDL_Vertex& v) {
    return {static_cast<int>(v.position.x) * 2, static_cast<int>(v.position.y) * 2};
}

int64_t FillCross(FillPoint a, FillPoint b, int64_t cx, int64_t cy) {
    return int64_t{b.x - a.x} * (cy - a.y) - int64_t{b.y - a.y} * (cx - a.x);
}

// SDL's top-left rule: pixel centres on an edge that is not a top or left one stay out.
bool IsTopLeftEdge(FillPoint a, FillPoint b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

SDL_Rect FillIntersection(const SDL_Rect& a, const SDL_Rect& b) {
    const int x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    return {x, y, std::min(a.x + a.w, b.x + b.w) - x, std::min(a.y + a.h, b.y + b.h) - y};
}

struct FillTarget {
    uint8_t* pixels = nullptr;
    int pitch = 0;
    SDL_Rect bounds{};  // the clip within the surface
};

void FillRow(const FillTarget& t, int y, int x, int count, uint32_t colour) {
    std::fill_n(reinterpret_cast<uint32_t*>(t.pixels + static_cast<ptrdiff_t>(y) * t.pitch) + x, count,
                colour);
}

// Floor division and its remainder (0 <= remainder < divisor), for a positive divisor.
void FloorDivide(int64_t value, int64_t divisor, int64_t& quotient, int64_t& remainder) {
    quotient = value / divisor;
    remainder = value % divisor;
    if (remainder < 0) {
        remainder += divisor;
        --quotient;
    }
}

// Where the rows cross one edge. Its edge function (sign-adjusted, the top-left bias included) is
// w + i * s at pixel i of a row, w growing by r per row down, and the pixels inside are those
// with w + i * s >= 0: i >= -floor(w / s) for s > 0, i <= floor(w / -s) for s < 0, all or none
// for s = 0. floor(w / |s|) is kept exact from row to row, without dividing, by its quotient and
// remainder stepping by those of r.
struct FillEdge {
    int side = 0;  // 1: bounds a row on the left, -1: on the right, 0: takes all of it or none
    int64_t quotient = 0, remainder = 0, divisor = 1, rowQuotient = 0, rowRemainder = 0;

    void NextRow() {
        // Without a branch: the carry is as good as random from row to row.
        remainder += rowRemainder;
        const int64_t carry = remainder >= divisor;
        quotient += rowQuotient + carry;
        remainder -= divisor & -carry;
    }
};

// The edge from a to b of a triangle or polygon of that winding, from the pixel (x, y) on.
FillEdge MakeFillEdge(FillPoint a, FillPoint b, bool clockwise, int x, int y) {
    const int64_t sign = clockwise ? 1 : -1;
    // At the pixel's centre; a pixel is two fixed-point units.
    const int64_t w = sign * FillCross(a, b, 2 * int64_t{x} + 1, 2 * int64_t{y} + 1) -
                      (IsTopLeftEdge(a, b, clockwise) ? 0 : 1);
    const int64_t s = -sign * 2 * (b.y - a.y);
    const int64_t r = sign * 2 * (b.x - a.x);
    FillEdge e;
    e.side = s > 0 ? 1 : s < 0 ? -1 : 0;
    if (e.side == 0) {
        // The function itself, stepped by whole rows: quotient and remainder of a division by one.
        e.quotient = w;
        e.rowQuotient = r;
        return e;
    }
    e.divisor = s > 0 ? s : -s;
    FloorDivide(w, e.divisor, e.quotient, e.remainder);
    FloorDivide(r, e.divisor, e.rowQuotient, e.rowRemainder);
    return e;
}

// SDL_SW_FillTriangle's pixels: the centres within its edges, in the box of its corners (whole
// pixels, so the box leaves nothing out) within the clip.
void FillTriangle(const FillTarget& t, FillPoint d0, FillPoint d1, FillPoint d2, uint32_t colour) {
    const int64_t area = FillCross(d0, d1, d2.x, d2.y);
    if (area == 0) return;
    const int minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
    const int minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
    const SDL_Rect box =
        FillIntersection({minX >> 1, minY >> 1, (maxX - minX) >> 1, (maxY - minY) >> 1}, t.bounds);
    if (box.w <= 0 || box.h <= 0) return;
    const bool clockwise = area > 0;
    std::array<FillEdge, 3> edges{MakeFillEdge(d1, d2, clockwise, box.x, box.y),
                                  MakeFillEdge(d2, d0, clockwise, box.x, box.y),
                                  MakeFillEdge(d0, d1, clockwise, box.x, box.y)};
    for (int y = 0; y < box.h; ++y) {
        int64_t first = 0, last = box.w - 1;
        for (FillEdge& e : edges) {
            if (e.side > 0) {
                first = std::max(first, -e.quotient);
            } else if (e.side < 0) {
                last = std::min(last, e.quotient);
            } else if (e.quotient < 0) {
                last = -1;
            }
            e.NextRow();
        }
        if (first <= last)
            FillRow(t, box.y + y, box.x + static_cast<int>(first), static_cast<int>(last - first + 1),
                    colour);
    }
}

// A fan of triangles (p0, p1, p2), (p0, p2, p3), ... around a convex polygon, as a liquid clipped
// by its tube comes: each row of the polygon is one run between its left and right edge, instead
// of a run per triangle. The pixels are the triangles' own: where two triangles of one winding
// share an edge, the top-left rule gives a pixel centre on it to exactly one of them, no centre
// falls on a corner (corners are whole pixels, centres halves), so the triangles together hold
// the centres inside the polygon's outline, taken or left on it by the same rule.
constexpr int kMaxFanPoints = 64;

struct FillFan {
    std::array<FillPoint, kMaxFanPoints> points{};
    int count = 0;
    int firstIndex = -1, lastIndex = -1;  // the vertices the fan goes on from
};

int FillSign(int64_t v) {
    return (v > 0) - (v < 0);
}

// The fan's outline without repeated corners, if it is convex: every corner turns the same way
// or goes straight on, and the edges go down and up once each around it (not twice around).
// Triangles without area that SDL leaves out lie along its edges, where the outline has the same
// edge functions. False for anything else.
bool ConvexOutline(const FillFan& f, FillFan& outline, bool& clockwise) {
    outline.count = 0;
    for (int i = 0; i < f.count; ++i) {
        const FillPoint p = f.points[i];
        if (outline.count > 0 && p.x == outline.points[outline.count - 1].x &&
            p.y == outline.points[outline.count - 1].y)
            continue;
        outline.points[outline.count++] = p;
    }
    const FillPoint* p = outline.points.data();
    int n = outline.count;
    while (n > 1 && p[n - 1].x == p[0].x && p[n - 1].y == p[0].y)
        --n;
    outline.count = n;
    if (n < 3) return false;
    int sign = 0, verticalTurns = 0, lastDown = 0;
    for (int i = 0; i < n; ++i) {
        const FillPoint a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
        const int turn = FillSign(FillCross(a, b, c.x, c.y));
        if (turn == 0) {
            // Straight on, not back.
            if (int64_t{b.x - a.x} * (c.x - b.x) + int64_t{b.y - a.y} * (c.y - b.y) <= 0) return false;
        } else if (sign == 0) {
            sign = turn;
        } else if (turn != sign) {
            return false;
        }
        if (const int down = FillSign(c.y - b.y); down != 0) {
            verticalTurns += lastDown != 0 && down != lastDown;
            lastDown = down;
        }
    }
    // Around from the last edge going up or down to the first.
    for (int i = 0; i < n; ++i)
        if (const int down = FillSign(p[(i + 1) % n].y - p[i].y); down != 0) {
            verticalTurns += down != lastDown;
            break;
        }
    if (sign == 0 || verticalTurns != 2) return false;
    clockwise = sign > 0;
    return true;
}

// One side of a convex polygon from its top corner down: the edge that crosses the current row.
struct FanSide {
    int step = 1;            // through the corners forwards or backwards
    int corner = 0;          // where the current edge ends
    int endRow = INT32_MIN;  // the first row below the current edge
    FillEdge edge;

    // Goes down to the edge crossing row y's centre (the row lies within the polygon's).
    void MoveTo(const FillFan& f, int x, int y, bool clockwise) {
        for (int guard = 0; endRow <= y && guard < f.count; ++guard) {
            const int from = corner;
            corner = (corner + step + f.count) % f.count;
            const FillPoint a = f.points[from], b = f.points[corner];
            endRow = b.y >> 1;
            // The edge function in the polygon's own order of corners.
            if (endRow > y)
                edge = step > 0 ? MakeFillEdge(a, b, clockwise, x, y) : MakeFillEdge(b, a, clockwise, x, y);
        }
    }
};

void FillConvexFan(const FillTarget& t, const FillFan& f, bool clockwise, uint32_t colour) {
    int top = 0, minX = f.points[0].x, maxX = minX, minY = f.points[0].y, maxY = minY;
    for (int i = 1; i < f.count; ++i) {
        const FillPoint p = f.points[i];
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
        if (p.y < minY) {
            minY = p.y;
            top = i;
        }
    }
    const SDL_Rect box =
        FillIntersection({minX >> 1, minY >> 1, (maxX - minX) >> 1, (maxY - minY) >> 1}, t.bounds);
    if (box.w <= 0 || box.h <= 0) return;
    FanSide sides[2];
    sides[0].step = 1;
    sides[1].step = -1;
    for (FanSide& side : sides)
        side.corner = top;
    for (int y = box.y; y < box.y + box.h; ++y) {
        int64_t first = 0, last = box.w - 1;
        for (FanSide& side : sides) {
            side.MoveTo(f, box.x, y, clockwise);
            if (side.edge.side > 0) {
                first = std::max(first, -side.edge.quotient);
            } else {
                last = std::min(last, side.edge.quotient);
            }
            side.edge.NextRow();
        }
        if (first <= last)
            FillRow(t, y, box.x + static_cast<int>(first), static_cast<int>(last - first + 1), colour);
    }
}

void FillFanTriangles(const FillTarget& t, FillFan& f, uint32_t colour) {
    if (f.count >= 4) {
        FillFan outline;
        bool clockwise = false;
        if (ConvexOutline(f, outline, clockwise)) {
            FillConvexFan(t, outline, clockwise, colour);
            f.count = 0;
            return;
        }
    }
    for (int i = 1; i + 1 < f.count; ++i)
        FillTriangle(t, f.points[0], f.points[i], f.points[i + 1], colour);
    f.count = 0;
}

void FillRect(const FillTarget& t, const SDL_Rect& rect, uint32_t colour) {
    const SDL_Rect r = FillIntersection(rect, t.bounds);
    if (r.w <= 0 || r.h <= 0) return;
    for (int y = r.y; y < r.y + r.h; ++y)
        FillRow(t, y, r.x, r.w, colour);
}

bool SameFillVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y &&
           std::memcmp(&a.color, &b.color, sizeof a.color) == 0;
}

// Without indices SDL takes a vertex equal to one of the previous triangle's as that one.
int RemapFillIndex(std::span<const SDL_Vertex> v, const std::array<int, 3>& prev, int k) {
    if (prev[0] == -1) return k;
    for (int p : prev)
        if (SameFillVertex(v[p], v[k])) return p;
    return k;
}

// SDL_SW_RenderGeometryRaw's test, as it is: a triangle sharing two indices with the one before
// and both right-angled at axis-aligned corners A (top left) and B (bottom right). The pair is
// then filled as the rectangle from A to B.
bool FillRectanglePair(std::span<const SDL_Vertex> v, const std::array<int, 3>& prev,
                       const std::array<int, 3>& k, SDL_FRect& rect) {
    int shared = 0;
    for (int p : prev)
        shared += p == k[0] || p == k[1] || p == k[2];
    if (shared != 2) return false;
    auto x = [&](int i) { return v[i].position.x; };
    auto y = [&](int i) { return v[i].position.y; };
    int a = 0, b = 0;
    if (x(k[0]) <= x(k[1]) && y(k[0]) <= y(k[1])) {
        a = x(k[0]) <= x(k[2]) && y(k[0]) <= y(k[2]) ? k[0] : k[2];
    } else {
        a = x(k[1]) <= x(k[2]) && y(k[1]) <= y(k[2]) ? k[1] : k[2];
    }
    if (x(k[0]) >= x(k[1]) && y(k[0]) >= y(k[1])) {
        b = x(k[0]) >= x(k[2]) && y(k[0]) >= y(k[2]) ? k[0] : k[2];
    } else {
        b = x(k[1]) >= x(k[2]) && y(k[1]) >= y(k[2]) ? k[1] : k[2];
    }
    auto third = [&](const std::array<int, 3>& t) {
        return t[0] != a && t[0] != b ? t[0] : t[1] != a && t[1] != b ? t[1] : t[2];
    };
    auto rightAngled = [&](int c) {
        return (x(a) == x(c) && y(b) == y(c)) || (y(a) == y(c) && x(b) == x(c));
    };
    const int c = third(k), c2 = third(prev);
    if (!rightAngled(c) || !rightAngled(c2)) return false;
    auto sameColour = [&](int i) { return std::memcmp(&v[a].color, &v[i].color, sizeof(SDL_Color)) == 0; };
    if (!sameColour(b) || !sameColour(c) || !sameColour(c2)) return false;
    rect = {x(a), y(a), x(b) - x(a), y(b) - y(a)};
    return true;
}

// The rules followed are SDL 2.26's, with the blitters it picks on x86 and in WebAssembly, which
// copy an opaque pixel as it is (ARM's own may not).
bool SdlFillRulesFollowed() {
#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86) || defined(__EMSCRIPTEN__)
    static const bool followed = [] {
        SDL_version v{};
        SDL_GetVersion(&v);
        return v.major == 2 && v.minor == 26;
    }();
    return followed;
#else
    return false;
#endif
}

}  // namespace

bool SoftwareFillMatches(SDL_Renderer* renderer, const SDL_Surface* target,
                         std::span<const SDL_Vertex> vertices, std::span<const int> indices) {
    if (!SdlFillRulesFollowed() || !target || SDL_MUSTLOCK(target)) return false;
    const SDL_PixelFormat* f = target->format;
    // SDL maps the colour alike for triangles and rectangle fills in these two alone.
    if (f->BitsPerPixel != 32 || f->BytesPerPixel != 4 || f->palette || f->Rmask != 0x00FF0000 ||
        f->Gmask != 0x0000FF00 || f->Bmask != 0x000000FF || (f->Amask != 0 && f->Amask != 0xFF000000))
        return false;
    float scaleX = 0, scaleY = 0;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    if (scaleX != 1.0f || scaleY != 1.0f || viewport.x != 0 || viewport.y != 0 || viewport.w != target->w ||
        viewport.h != target->h)
        return false;
    if (vertices.size() < 3 || (indices.empty() ? vertices.size() : indices.size()) % 3 != 0) return false;
    for (int i : indices)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) return false;
    const SDL_Color colour = vertices[0].color;
    if (colour.a != 255) return false;
    for (const SDL_Vertex& v : vertices) {
        if (std::memcmp(&v.color, &colour, sizeof colour) != 0) return false;
        // Written so that a NaN fails too.
        if (!(v.position.x >= -kMaxFillCoordinate && v.position.x <= kMaxFillCoordinate &&
              v.position.y >= -kMaxFillCoordinate && v.position.y <= kMaxFillCoordinate))
            return false;
    }
    return true;
}

void FillSoftwareGeometry(SDL_Surface* target, const SDL_Rect& clip, std::span<const SDL_Vertex> vertices,
                          std::span<const int> indices) {
    if (vertices.empty()) return;
    FillTarget t;
    t.pixels = static_cast<uint8_t*>(target->pixels);
    t.pitch = target->pitch;
    t.bounds = FillIntersection(clip, SDL_Rect{0, 0, target->w, target->h});
    if (t.bounds.w <= 0 || t.bounds.h <= 0) return;
    const SDL_Color c = vertices[0].color;
    const uint32_t colour = SDL_MapRGBA(target->format, c.r, c.g, c.b, c.a);
    // Once SDL has filled a rectangle it draws the rest of the list blended: each triangle into a
    // clear ARGB8888 surface (the target's format if it has alpha), copied over where opaque, so
    // a target without alpha gets the opaque alpha byte too.
    const uint32_t blendedColour = target->format->Amask ? colour : 0xFF000000u | (colour & 0x00FFFFFFu);
    uint32_t triangleColour = colour;

    const int count = static_cast<int>(indices.empty() ? vertices.size() : indices.size());
    // Triangles in SDL's order, gathered while they go on around one fan.
    FillFan fan;
    auto triangle = [&](const std::array<int, 3>& k) {
        if (fan.count > 0 && fan.count < kMaxFanPoints && k[0] == fan.firstIndex && k[1] == fan.lastIndex) {
            fan.points[fan.count++] = ToFillPoint(vertices[k[2]]);
        } else {
            FillFanTriangles(t, fan, triangleColour);
            fan.points[0] = ToFillPoint(vertices[k[0]]);
            fan.points[1] = ToFillPoint(vertices[k[1]]);
            fan.points[2] = ToFillPoint(vertices[k[2]]);
            fan.count = 3;
            fan.firstIndex = k[0];
        }
        fan.lastIndex = k[2];
    };
    std::array<int, 3> prev{-1, -1, -1};
    for (int i = 0; i + 2 < count; i += 3) {
        std::array<int, 3> k{};
        if (!indices.empty()) {
            k = {indices[i], indices[i + 1], indices[i + 2]};
        } else {
            k = {RemapFillIndex(vertices, prev, i), RemapFillIndex(vertices, prev, i + 1),
                 RemapFillIndex(vertices, prev, i + 2)};
        }
        if (prev[0] == -1) {
            prev = k;
            continue;
        }
        SDL_FRect rect{};
        if (FillRectanglePair(vertices, prev, k, rect)) {
            // SDL's rectangle fill truncates the place and the size, and fills at least one pixel.
            if (rect.w != 0.0f && rect.h != 0.0f) {
                FillFanTriangles(t, fan, triangleColour);
                FillRect(t,
                         {static_cast<int>(rect.x), static_cast<int>(rect.y),
                          std::max(static_cast<int>(rect.w), 1), std::max(static_cast<int>(rect.h), 1)},
                         colour);
                triangleColour = blendedColour;
            }
            prev[0] = -1;
        } else {
            triangle(prev);
            prev = k;
        }
    }
    if (prev[0] != -1) triangle(prev);
    FillFanTriangles(t, fan, triangleColour);
}

}  // namespace flasko
