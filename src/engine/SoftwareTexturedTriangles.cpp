#include "engine/SoftwareTexturedTriangles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace flasko {

// Its own namespace: the unity builds put this file's helpers beside the other software paths'.
namespace textured_triangles {
namespace {

// Corners further out than this leave SDL's int cross products to overflow; SDL draws those.
constexpr float kMaxPlace = 8000.0f;

// x / 255 for 0 <= x <= 255 * 255.
inline uint32_t Div255(uint32_t x) {
    return (x * 32897u) >> 23;
}

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
    const int64_t q = a / b;
    return a % b < 0 ? q - 1 : q;
}

// The same by a divisor's reciprocal (a 64-bit division costs tens of cycles, once per row per
// value here): estimated in doubles, which are off by one at most for these magnitudes, then
// put right (truncation too).
int64_t FloorDivBy(int64_t a, int64_t b, double inverse, int64_t& remainder) {
    int64_t q = static_cast<int64_t>(static_cast<double>(a) * inverse);
    int64_t r = a - q * b;
    while (r < 0) {
        --q;
        r += b;
    }
    while (r >= b) {
        ++q;
        r -= b;
    }
    remainder = r;
    return q;
}

// A corner as SDL queues it: the place in half pixels, the texel truncated.
struct Corner {
    int x = 0, y = 0;
    int sx = 0, sy = 0;
    SDL_Color c{};
};

Corner Convert(const SDL_Vertex& v, int tw, int th) {
    Corner out;
    out.x = static_cast<int>(v.position.x) * 2;
    out.y = static_cast<int>(v.position.y) * 2;
    out.sx = static_cast<int>(v.tex_coord.x * static_cast<float>(tw));
    out.sy = static_cast<int>(v.tex_coord.y * static_cast<float>(th));
    out.c = v.color;
    return out;
}

int64_t Cross(const Corner& a, const Corner& b, int64_t cx, int64_t cy) {
    return static_cast<int64_t>(b.x - a.x) * (cy - a.y) - static_cast<int64_t>(b.y - a.y) * (cx - a.x);
}

bool TopLeft(const Corner& a, const Corner& b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

bool SameColour(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0 || x1 <= x0 || y1 <= y0) return false;
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// A value that is linear over the triangle's pixels, SDL's quotient of it by the area kept as a
// quotient and remainder that step along a row without dividing.
struct Quotient {
    int64_t row = 0, rowStep = 0, step = 0;  // the numerator at the row's start, per row, per pixel
    int64_t q = 0, r = 0, dq = 0, dr = 0, d = 1;
    double inverse = 1;

    void Prepare(int64_t area) {
        d = area;
        inverse = 1.0 / static_cast<double>(area);
        dq = FloorDiv(step, area);
        dr = step - dq * area;
    }
    void Start(int64_t x) {
        // Never negative inside the triangle, where the floor is SDL's truncated quotient.
        q = FloorDivBy(row + x * step, d, inverse, r);
    }
    void Next() {
        r += dr;
        const int64_t carry = r >= d ? 1 : 0;  // no branch: the carries come irregularly
        q += dq + carry;
        r -= d & -carry;
    }
    int Value() const { return static_cast<int>(q); }
};

// SDL_SW_BlitTriangle's setup for one triangle.
struct Triangle {
    SDL_Rect rect{};  // the pixels looked at, within the clip
    int64_t area = 0;
    int64_t w[3] = {}, stepX[3] = {}, stepY[3] = {};  // edge values at the row's start
    // Each sloped edge's bound on the row, first or last pixel, stepped from row to row.
    Quotient edge[3];
    int side[3] = {};  // 1: the first pixel, -1: the last, 0: a level edge
    int bias[3] = {};
    Quotient tx, ty, colour[4];
    bool uniform = true;
    bool modColour = false, modAlpha = false;
    SDL_Color c0{};
};

enum class Setup { Nothing, Draw, NotExact };

Setup Prepare(Corner d0, Corner d1, Corner d2, int tw, int th, const SDL_Rect* bounds, Triangle& t) {
    const int64_t signedArea = Cross(d0, d1, d2.x, d2.y);
    if (signedArea == 0) return Setup::Nothing;
    if (std::llabs(signedArea) > INT32_MAX) return Setup::NotExact;
    // SDL keeps the largest texel coordinates inside by one.
    const int maxX = std::max({d0.sx, d1.sx, d2.sx}), minX = std::min({d0.sx, d1.sx, d2.sx});
    const int maxY = std::max({d0.sy, d1.sy, d2.sy}), minY = std::min({d0.sy, d1.sy, d2.sy});
    for (Corner* s : {&d0, &d1, &d2}) {
        if (maxX > minX && s->sx == maxX) --s->sx;
        if (maxY > minY && s->sy == maxY) --s->sy;
        if (s->sx < 0 || s->sy < 0 || s->sx >= tw || s->sy >= th) return Setup::NotExact;
    }
    const int64_t area = std::llabs(signedArea);
    if (static_cast<int64_t>(d2.sx) * area > INT32_MAX || static_cast<int64_t>(d2.sy) * area > INT32_MAX)
        return Setup::NotExact;
    if (!bounds) return Setup::Draw;

    const int fx0 = std::min({d0.x, d1.x, d2.x}), fx1 = std::max({d0.x, d1.x, d2.x});
    const int fy0 = std::min({d0.y, d1.y, d2.y}), fy1 = std::max({d0.y, d1.y, d2.y});
    const SDL_Rect box{fx0 >> 1, fy0 >> 1, (fx1 - fx0) >> 1, (fy1 - fy0) >> 1};
    if (!Intersect(box, *bounds, t.rect)) return Setup::Nothing;

    const bool clockwise = signedArea > 0;
    const int64_t sign = clockwise ? 1 : -1;
    t.area = area;
    t.stepX[0] = sign * (d1.y - d2.y) * 2;
    t.stepX[1] = sign * (d2.y - d0.y) * 2;
    t.stepX[2] = sign * (d0.y - d1.y) * 2;
    t.stepY[0] = sign * (d2.x - d1.x) * 2;
    t.stepY[1] = sign * (d0.x - d2.x) * 2;
    t.stepY[2] = sign * (d1.x - d0.x) * 2;
    const int64_t px = static_cast<int64_t>(t.rect.x) * 2 + 1, py = static_cast<int64_t>(t.rect.y) * 2 + 1;
    t.w[0] = sign * Cross(d1, d2, px, py);
    t.w[1] = sign * Cross(d2, d0, px, py);
    t.w[2] = sign * Cross(d0, d1, px, py);
    t.bias[0] = TopLeft(d1, d2, clockwise) ? 0 : -1;
    t.bias[1] = TopLeft(d2, d0, clockwise) ? 0 : -1;
    t.bias[2] = TopLeft(d0, d1, clockwise) ? 0 : -1;
    // Inside an edge where w + bias + x * e >= 0: from ceil(-(w + bias) / e) for e > 0, up to
    // floor((w + bias) / -e) for e < 0.
    for (int i = 0; i < 3; ++i) {
        const int64_t a = t.w[i] + t.bias[i], e = t.stepX[i];
        Quotient& q = t.edge[i];
        t.side[i] = e > 0 ? 1 : e < 0 ? -1 : 0;
        if (e == 0) continue;
        q.row = e > 0 ? -a + e - 1 : a;
        q.step = e > 0 ? -t.stepY[i] : t.stepY[i];
        q.Prepare(std::llabs(e));
        q.Start(0);
    }

    // texel = (w0 * (s0 - s2) + w1 * (s1 - s2) + s2 * area) / area
    auto texel = [&](Quotient& q, int s0, int s1, int s2) {
        const int64_t a = s0 - s2, b = s1 - s2;
        q.row = t.w[0] * a + t.w[1] * b + static_cast<int64_t>(s2) * area;
        q.step = t.stepX[0] * a + t.stepX[1] * b;
        q.rowStep = t.stepY[0] * a + t.stepY[1] * b;
    };
    texel(t.tx, d0.sx, d1.sx, d2.sx);
    texel(t.ty, d0.sy, d1.sy, d2.sy);
    t.tx.Prepare(area);
    t.ty.Prepare(area);

    t.c0 = d0.c;
    t.uniform = SameColour(d0.c, d1.c) && SameColour(d1.c, d2.c);
    t.modColour = false;
    t.modAlpha = false;
    for (const Corner* c : {&d0, &d1, &d2}) {
        t.modColour = t.modColour || c->c.r != 255 || c->c.g != 255 || c->c.b != 255;
        t.modAlpha = t.modAlpha || c->c.a != 255;
    }
    if (!t.uniform) {
        // colour = (w0 * c0 + w1 * c1 + w2 * c2) / area
        const Uint8 SDL_Color::*channels[4] = {&SDL_Color::r, &SDL_Color::g, &SDL_Color::b, &SDL_Color::a};
        for (int i = 0; i < 4; ++i) {
            const int64_t a = d0.c.*channels[i], b = d1.c.*channels[i], c = d2.c.*channels[i];
            Quotient& q = t.colour[i];
            q.row = t.w[0] * a + t.w[1] * b + t.w[2] * c;
            q.step = t.stepX[0] * a + t.stepX[1] * b + t.stepX[2] * c;
            q.rowStep = t.stepY[0] * a + t.stepY[1] * b + t.stepY[2] * c;
            q.Prepare(area);
        }
    }
    return Setup::Draw;
}

// The pixels of a row inside the triangle, [lo, hi], by SDL's test w + bias >= 0 on each edge;
// then on to the next row.
bool RowSpan(Triangle& t, int& lo, int& hi) {
    int64_t first = 0, last = t.rect.w - 1;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        if (t.side[i] > 0) {
            first = std::max(first, t.edge[i].q);
        } else if (t.side[i] < 0) {
            last = std::min(last, t.edge[i].q);
        } else {
            inside = inside && t.w[i] + t.bias[i] >= 0;
        }
        if (t.side[i] != 0) t.edge[i].Next();
        t.w[i] += t.stepY[i];
    }
    lo = static_cast<int>(first);
    hi = static_cast<int>(last);
    return inside && first <= last;
}

// SDL_BlitTriangle_Slow's arithmetic for one pixel of an ARGB8888 texel over a frame with alpha
// (ARGB8888) or without (XRGB8888, read as opaque and written with a zero spare byte).
template <bool kBlend, bool kFrameAlpha>
inline uint32_t Shade(uint32_t texel, uint32_t frame, const uint32_t mod[4], bool modColour, bool modAlpha) {
    uint32_t sr = (texel >> 16) & 0xFFu, sg = (texel >> 8) & 0xFFu, sb = texel & 0xFFu, sa = texel >> 24;
    if (modColour) {
        sr = Div255(sr * mod[0]);
        sg = Div255(sg * mod[1]);
        sb = Div255(sb * mod[2]);
    }
    if (modAlpha) sa = Div255(sa * mod[3]);
    uint32_t r = sr, g = sg, b = sb, a = sa;
    if constexpr (kBlend) {
        if (sa < 255) {
            sr = Div255(sr * sa);
            sg = Div255(sg * sa);
            sb = Div255(sb * sa);
        }
        const uint32_t keep = 255 - sa;
        r = sr + Div255(keep * ((frame >> 16) & 0xFFu));
        g = sg + Div255(keep * ((frame >> 8) & 0xFFu));
        b = sb + Div255(keep * (frame & 0xFFu));
        a = sa + Div255(keep * (kFrameAlpha ? frame >> 24 : 0xFFu));
    }
    if constexpr (kFrameAlpha) return (a << 24) | (r << 16) | (g << 8) | b;
    return (r << 16) | (g << 8) | b;
}

template <bool kUniform>
inline uint32_t NextTexel(Triangle& t, const PixelRows& texture, uint32_t& mod) {
    const auto* row = reinterpret_cast<const uint32_t*>(texture.pixels +
                                                        static_cast<ptrdiff_t>(t.ty.Value()) * texture.pitch);
    const uint32_t texel = row[t.tx.Value()];
    t.tx.Next();
    t.ty.Next();
    if constexpr (!kUniform) {
        mod = static_cast<uint32_t>(t.colour[3].Value()) << 24 |
              static_cast<uint32_t>(t.colour[0].Value()) << 16 |
              static_cast<uint32_t>(t.colour[1].Value()) << 8 | static_cast<uint32_t>(t.colour[2].Value());
        for (auto& c : t.colour)
            c.Next();
    }
    return texel;
}

template <bool kBlend, bool kFrameAlpha>
inline uint32_t ShadeOne(uint32_t texel, uint32_t frame, uint32_t mod, bool modColour, bool modAlpha) {
    const uint32_t m[4] = {(mod >> 16) & 0xFFu, (mod >> 8) & 0xFFu, mod & 0xFFu, mod >> 24};
    return Shade<kBlend, kFrameAlpha>(texel, frame, m, modColour, modAlpha);
}

#if defined(__SSE2__)
// x / 255 in each 16-bit lane, for 0 <= x <= 255 * 255: (x * 0x8081) >> 23.
inline __m128i Div255x8(__m128i x) {
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Shade for two pixels in 16-bit lanes (B G R A each). A modulation by 255 changes nothing, so
// the colour and alpha are always applied: SDL's skipped steps give the same values.
template <bool kBlend>
inline __m128i ShadeTwo(__m128i s, __m128i d, __m128i mod) {
    s = Div255x8(_mm_mullo_epi16(s, mod));
    if constexpr (!kBlend) return s;
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i alphaLanes = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    // Colours times alpha, alpha itself times 255.
    s = Div255x8(_mm_mullo_epi16(s, _mm_or_si128(_mm_andnot_si128(alphaLanes, alpha), alphaLanes)));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(0xFF), alpha);
    return _mm_add_epi16(s, Div255x8(_mm_mullo_epi16(keep, d)));
}
#endif

template <bool kBlend, bool kFrameAlpha, bool kUniform>
void ShadeRow(Triangle& t, const PixelRows& texture, uint32_t* out, int n) {
    uint32_t mod = static_cast<uint32_t>(t.c0.a) << 24 | static_cast<uint32_t>(t.c0.r) << 16 |
                   static_cast<uint32_t>(t.c0.g) << 8 | t.c0.b;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // A frame without alpha is read as opaque and keeps a zero spare byte.
    const __m128i frameAlpha = _mm_set1_epi32(kFrameAlpha ? 0 : static_cast<int>(0xFF000000u));
    const __m128i keepMask = _mm_set1_epi32(kFrameAlpha ? -1 : 0x00FFFFFF);
    // Lanes built from registers: four stores and a wide load would stall on store forwarding.
    const __m128i uniformMod = _mm_set1_epi32(static_cast<int>(mod));
    auto shade = [&](__m128i s, __m128i m, __m128i d) {
        d = _mm_or_si128(d, frameAlpha);
        const __m128i lo = ShadeTwo<kBlend>(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero),
                                            _mm_unpacklo_epi8(m, zero));
        const __m128i hi = ShadeTwo<kBlend>(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero),
                                            _mm_unpackhi_epi8(m, zero));
        return _mm_and_si128(_mm_packus_epi16(lo, hi), keepMask);
    };
    uint32_t m[4] = {mod, mod, mod, mod};
    auto lanes = [](const uint32_t* v) {
        return _mm_set_epi32(static_cast<int>(v[3]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                             static_cast<int>(v[0]));
    };
    for (; i + 4 <= n; i += 4) {
        uint32_t x[4];
        for (int k = 0; k < 4; ++k)
            x[k] = NextTexel<kUniform>(t, texture, m[k]);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         shade(lanes(x), kUniform ? uniformMod : lanes(m), d));
    }
    if (i < n) {
        // The last few through the same lanes.
        const int rest = n - i;
        uint32_t x[4] = {}, f[4] = {};
        for (int k = 0; k < rest; ++k) {
            x[k] = NextTexel<kUniform>(t, texture, m[k]);
            f[k] = out[i + k];
        }
        __m128i r = shade(lanes(x), kUniform ? uniformMod : lanes(m), lanes(f));
        for (int k = 0; k < rest; ++k) {
            out[i + k] = static_cast<uint32_t>(_mm_cvtsi128_si32(r));
            r = _mm_srli_si128(r, 4);
        }
        return;
    }
#endif
    const bool modColour = t.modColour, modAlpha = t.modAlpha;
    for (; i < n; ++i) {
        const uint32_t texel = NextTexel<kUniform>(t, texture, mod);
        out[i] = ShadeOne<kBlend, kFrameAlpha>(texel, out[i], mod, modColour, modAlpha);
    }
}

// Texels as they are, when SDL copies them untouched (its fast path).
void CopyRow(Triangle& t, const PixelRows& texture, uint32_t* out, int n) {
    for (int i = 0; i < n; ++i) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            texture.pixels + static_cast<ptrdiff_t>(t.ty.Value()) * texture.pitch);
        out[i] = row[t.tx.Value()];
        t.tx.Next();
        t.ty.Next();
    }
}

using RowFn = void (*)(Triangle&, const PixelRows&, uint32_t*, int);

RowFn PickRow(const Triangle& t, bool blend, bool frameAlpha) {
    const bool modulated = !t.uniform || !SameColour(t.c0, SDL_Color{255, 255, 255, 255});
    if (!blend && frameAlpha && !modulated) return CopyRow;
    if (blend) {
        if (frameAlpha) return t.uniform ? ShadeRow<true, true, true> : ShadeRow<true, true, false>;
        return t.uniform ? ShadeRow<true, false, true> : ShadeRow<true, false, false>;
    }
    if (frameAlpha) return t.uniform ? ShadeRow<false, true, true> : ShadeRow<false, true, false>;
    return t.uniform ? ShadeRow<false, false, true> : ShadeRow<false, false, false>;
}

void Draw(SDL_Surface* target, Triangle& t, const PixelRows& texture, bool blend) {
    const RowFn rowFn = PickRow(t, blend, target->format->Amask != 0);
    auto* base = static_cast<uint8_t*>(target->pixels);
    for (int y = 0; y < t.rect.h; ++y) {
        int lo = 0, hi = 0;
        if (RowSpan(t, lo, hi)) {
            t.tx.Start(lo);
            t.ty.Start(lo);
            if (!t.uniform) {
                for (auto& c : t.colour)
                    c.Start(lo);
            }
            auto* out =
                reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(t.rect.y + y) * target->pitch) +
                t.rect.x + lo;
            rowFn(t, texture, out, hi - lo + 1);
        }
        t.tx.row += t.tx.rowStep;
        t.ty.row += t.ty.rowStep;
        if (!t.uniform) {
            for (auto& c : t.colour)
                c.row += c.rowStep;
        }
    }
}

template <typename F>
void EachTriangle(std::span<const SDL_Vertex> vertices, std::span<const int> indices, F&& f) {
    const size_t count = indices.empty() ? vertices.size() : indices.size();
    for (size_t i = 0; i + 2 < count; i += 3) {
        if (indices.empty()) {
            f(vertices[i], vertices[i + 1], vertices[i + 2]);
        } else {
            f(vertices[static_cast<size_t>(indices[i])], vertices[static_cast<size_t>(indices[i + 1])],
              vertices[static_cast<size_t>(indices[i + 2])]);
        }
    }
}

bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.tex_coord.x == b.tex_coord.x &&
           a.tex_coord.y == b.tex_coord.y && SameColour(a.color, b.color);
}

// SDL_SW_RenderGeometryRaw draws two triangles that make an upright rectangle of one colour as
// a copy (or a fill); whether it finds any such pair here, by its own steps.
bool SdlFindsRectangle(std::span<const SDL_Vertex> vertices, std::span<const int> indices) {
    const bool indexed = !indices.empty();
    const int count = static_cast<int>(indexed ? indices.size() : vertices.size());
    int prev[3] = {-1, -1, -1};
    auto remap = [&](int k) {
        if (prev[0] == -1) return k;
        for (int p : prev)
            if (SameVertex(vertices[static_cast<size_t>(p)], vertices[static_cast<size_t>(k)])) return p;
        return k;
    };
    auto at = [&](int k) { return vertices[static_cast<size_t>(k)].position; };
    for (int i = 0; i < count; i += 3) {
        int k[3];
        for (int j = 0; j < 3; ++j)
            k[j] = indexed ? indices[static_cast<size_t>(i + j)] : remap(i + j);
        if (prev[0] == -1) {
            std::copy(k, k + 3, prev);
            continue;
        }
        int shared = 0;
        for (int p : prev)
            shared += (p == k[0] || p == k[1] || p == k[2]) ? 1 : 0;
        if (shared == 2) {
            const SDL_FPoint p0 = at(k[0]), p1 = at(k[1]), p2 = at(k[2]);
            int a = 0, b = 0, c = 0, c2 = 0;
            if (p0.x <= p1.x && p0.y <= p1.y) {
                a = (p0.x <= p2.x && p0.y <= p2.y) ? k[0] : k[2];
            } else {
                a = (p1.x <= p2.x && p1.y <= p2.y) ? k[1] : k[2];
            }
            if (p0.x >= p1.x && p0.y >= p1.y) {
                b = (p0.x >= p2.x && p0.y >= p2.y) ? k[0] : k[2];
            } else {
                b = (p1.x >= p2.x && p1.y >= p2.y) ? k[1] : k[2];
            }
            c = (k[0] != a && k[0] != b) ? k[0] : (k[1] != a && k[1] != b) ? k[1] : k[2];
            c2 = (prev[0] != a && prev[0] != b)   ? prev[0]
                 : (prev[1] != a && prev[1] != b) ? prev[1]
                                                  : prev[2];
            const SDL_FPoint pa = at(a), pb = at(b);
            auto rightAngle = [&](SDL_FPoint pc) {
                return (pa.x == pc.x && pb.y == pc.y) || (pa.y == pc.y && pb.x == pc.x);
            };
            const SDL_Color ca = vertices[static_cast<size_t>(a)].color;
            if (rightAngle(at(c)) && rightAngle(at(c2)) &&
                SameColour(ca, vertices[static_cast<size_t>(b)].color) &&
                SameColour(ca, vertices[static_cast<size_t>(c)].color) &&
                SameColour(ca, vertices[static_cast<size_t>(c2)].color))
                return true;
        }
        std::copy(k, k + 3, prev);
    }
    return false;
}

bool Exact(const SDL_Surface* target, const PixelRows& texture, std::span<const SDL_Vertex> vertices,
           std::span<const int> indices) {
    // The steps followed are SDL 2.26's.
    static const bool sdl226 = [] {
        SDL_version v{};
        SDL_GetVersion(&v);
        return v.major == 2 && v.minor == 26;
    }();
    if (!sdl226 || !target || SDL_MUSTLOCK(target) || !texture.pixels || texture.width < 1 ||
        texture.height < 1)
        return false;
    const Uint32 format = target->format->format;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return false;
    const size_t count = indices.empty() ? vertices.size() : indices.size();
    if (vertices.size() < 3 || count % 3 != 0 || vertices.size() > INT32_MAX) return false;
    for (const SDL_Vertex& v : vertices) {
        // SDL rejects the whole draw for a texture coordinate outside [0, 1].
        const SDL_FPoint uv = v.tex_coord, p = v.position;
        if (!(uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f)) return false;
        if (!(std::fabs(p.x) < kMaxPlace && std::fabs(p.y) < kMaxPlace)) return false;
    }
    for (int i : indices)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) return false;
    if (SdlFindsRectangle(vertices, indices)) return false;
    bool exact = true;
    Triangle t;
    EachTriangle(vertices, indices, [&](const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
        const int tw = texture.width, th = texture.height;
        exact = exact && Prepare(Convert(a, tw, th), Convert(b, tw, th), Convert(c, tw, th), tw, th, nullptr,
                                 t) != Setup::NotExact;
    });
    return exact;
}

void DrawAll(SDL_Surface* target, const SDL_Rect& clip, const PixelRows& texture, bool blend,
             std::span<const SDL_Vertex> vertices, std::span<const int> indices) {
    SDL_Rect bounds{};
    if (!Intersect(clip, SDL_Rect{0, 0, target->w, target->h}, bounds)) return;
    Triangle t;
    EachTriangle(vertices, indices, [&](const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
        const int tw = texture.width, th = texture.height;
        if (Prepare(Convert(a, tw, th), Convert(b, tw, th), Convert(c, tw, th), tw, th, &bounds, t) ==
            Setup::Draw)
            Draw(target, t, texture, blend);
    });
}

}  // namespace
}  // namespace textured_triangles

bool TexturedTrianglesExact(const SDL_Surface* target, const PixelRows& texture,
                            std::span<const SDL_Vertex> vertices, std::span<const int> indices) {
    return textured_triangles::Exact(target, texture, vertices, indices);
}

void DrawTexturedTriangles(SDL_Surface* target, const SDL_Rect& clip, const PixelRows& texture, bool blend,
                           std::span<const SDL_Vertex> vertices, std::span<const int> indices) {
    textured_triangles::DrawAll(target, clip, texture, blend, vertices, indices);
}

}  // namespace flasko
