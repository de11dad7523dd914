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

FillEdge MakeFillEdge(FillPoint a, FillPoint b, bool clockwise, const SDL_Rect& box) {
    const int64_t sign = clockwise ? 1 : -1;
    // At the centre of the box's first pixel, as SDL starts; a pixel is two fixed-point units.
    const int64_t w = sign * FillCross(a, b, 2 * int64_t{box.x} + 1, 2 * int64_t{box.y} + 1) -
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
    std::array<FillEdge, 3> edges{MakeFillEdge(d1, d2, clockwise, box), MakeFillEdge(d2, d0, clockwise, box),
                                  MakeFillEdge(d0, d1, clockwise, box)};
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
    auto triangle = [&](const std::array<int, 3>& k) {
        FillTriangle(t, ToFillPoint(vertices[k[0]]), ToFillPoint(vertices[k[1]]), ToFillPoint(vertices[k[2]]),
                     triangleColour);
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
}

}  // namespace flasko
