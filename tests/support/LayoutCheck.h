#pragma once
// The layout check of a screen or dialog as shown, by measure (no pixels): every visible text's
// glyphs, laid out at the size it draws, must stay inside its own rect and on the canvas, must
// not overlap another visible text, and must not sit partly over a picture (an icon, a button,
// the edge of its card). A picture may lie wholly behind a text (a card, a ribbon, a button's
// face) or wholly apart from it. Visible: active, enabled, not transparent, nor under a canvas
// group at alpha 0, nor clipped away by a rectangle mask (a scroll area's hidden rows; a picture
// counts as far as it shows, a text only when it shows whole).
#include <algorithm>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Affine.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RectMask.h"
#include "engine/Text.h"

namespace flasko::test {

struct LayoutBox {
    const Node* node = nullptr;
    Extent box;   // canvas units
    Extent rect;  // the text's own rect
    std::string text;
    float inset = 0;  // of the em box above and below the letters (texts), canvas units
};

struct LayoutReport {
    std::vector<LayoutBox> texts;
    std::vector<LayoutBox> pictures;
    std::vector<std::string> problems;
    std::string Describe() const {
        std::ostringstream out;
        for (const std::string& p : problems)
            out << "\n  " << p;
        return out.str();
    }
};

namespace layout_detail {

// Canvas units of play: a measure and a rect that agree within this are taken as touching.
constexpr float kSlack = 1.5f;
// The em box reaches above capitals and below the baseline by about this share of the font
// size, where no letter draws: for what a text overlaps, only the letters' band counts.
constexpr float kEmInset = 0.12f;

inline Extent Letters(const LayoutBox& t) {
    Extent e = t.box;
    e.min.y += t.inset;
    e.max.y -= t.inset;
    return e;
}

inline float OverlapX(const Extent& a, const Extent& b) {
    return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
}
inline float OverlapY(const Extent& a, const Extent& b) {
    return std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
}
inline bool Overlap(const Extent& a, const Extent& b) {
    return OverlapX(a, b) > kSlack && OverlapY(a, b) > kSlack;
}
inline bool Inside(const Extent& inner, const Extent& outer) {
    return inner.min.x >= outer.min.x - kSlack && inner.max.x <= outer.max.x + kSlack &&
           inner.min.y >= outer.min.y - kSlack && inner.max.y <= outer.max.y + kSlack;
}
inline std::string Show(const Extent& e) {
    std::ostringstream out;
    out << "[" << static_cast<int>(e.min.x) << "," << static_cast<int>(e.min.y) << " .. "
        << static_cast<int>(e.max.x) << "," << static_cast<int>(e.max.y) << "]";
    return out.str();
}

// Art that moves across the screen by design (the coins flying into the counter) is not laid out.
inline bool IsMovingArt(const Node& n) {
    return n.Name() == "coinitem";
}

inline Extent Intersect(const Extent& a, const Extent& b) {
    return {{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)},
            {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
}
inline bool Empty(const Extent& e) {
    return e.max.x - e.min.x <= kSlack || e.max.y - e.min.y <= kSlack;
}

inline void Collect(const Node& n, float alpha, LayoutReport& r, Extent clip) {
    if (!n.ActiveSelf() || IsMovingArt(n)) return;
    if (auto* g = n.GetComponent<CanvasGroup>(); g && g->Enabled()) alpha *= g->Alpha();
    if (alpha <= 0.01f) return;
    const Affine world = n.WorldMatrix();
    if (auto* mask = n.GetComponent<RectMask>(); mask && mask->Enabled())
        clip = Intersect(clip, TransformedExtent(world, n.LocalRect()));
    for (size_t i = 0; i < n.ComponentCount(); ++i) {
        const Component* c = n.ComponentAt(i);
        if (!c->Enabled()) continue;
        if (auto* t = dynamic_cast<const Text*>(c)) {
            if (t->GetText().empty() || t->Alpha() * alpha <= 0.01f) continue;
            const Extent box = TransformedExtent(world, t->MeasuredRect());
            if (!Inside(box, clip)) continue;
            const float scale = t->MeasuredRect().h > 0 ? (box.max.y - box.min.y) / t->MeasuredRect().h : 1;
            r.texts.push_back({&n, box, TransformedExtent(world, n.LocalRect()), t->GetText(),
                               kEmInset * t->FittedFontSize() * scale});
        } else if (auto* img = dynamic_cast<const Image*>(c)) {
            if (img->Sprite().empty() || img->Alpha() * alpha <= 0.01f) continue;
            const Extent shown = Intersect(TransformedExtent(world, n.LocalRect()), clip);
            if (!Empty(shown)) r.pictures.push_back({&n, shown, {}, img->Sprite()});
        }
    }
    for (size_t i = 0; i < n.ChildCount(); ++i)
        Collect(*n.Child(i), alpha, r, clip);
}

// Everything, before a mask narrows it.
constexpr Extent kUnclipped{{-1e9f, -1e9f}, {1e9f, 1e9f}};

}  // namespace layout_detail

// The texts and pictures under every root together (a screen and the layer above it, say).
inline LayoutReport CheckLayout(std::initializer_list<const Node*> roots) {
    using namespace layout_detail;
    LayoutReport r;
    for (const Node* root : roots) {
        if (root) Collect(*root, 1.0f, r, kUnclipped);
    }
    const Vec2 half = Canvas::Instance().Size() * 0.5f;
    const Extent canvas{{-half.x, -half.y}, {half.x, half.y}};
    auto name = [](const LayoutBox& b) { return b.node->Path() + " \"" + b.text + "\""; };
    for (size_t i = 0; i < r.texts.size(); ++i) {
        const LayoutBox& t = r.texts[i];
        if (!Inside(t.box, t.rect))
            r.problems.push_back(name(t) + " leaves its rect: " + Show(t.box) + " in " + Show(t.rect));
        if (!Inside(t.box, canvas)) r.problems.push_back(name(t) + " leaves the screen: " + Show(t.box));
        const Extent letters = Letters(t);
        for (size_t j = i + 1; j < r.texts.size(); ++j) {
            if (Overlap(letters, Letters(r.texts[j])))
                r.problems.push_back(name(t) + " overlaps " + name(r.texts[j]) + ": " + Show(t.box) +
                                     " and " + Show(r.texts[j].box));
        }
        for (size_t k = 0; k < r.pictures.size(); ++k) {
            const LayoutBox& p = r.pictures[k];
            if (!Overlap(letters, p.box) || Inside(letters, p.box)) continue;
            // Fine where a picture drawn over this one holds the whole text (a ribbon over a card's
            // edge, a button on a card).
            bool covered = false;
            for (size_t q = k + 1; q < r.pictures.size() && !covered; ++q)
                covered = Inside(letters, r.pictures[q].box);
            if (!covered)
                r.problems.push_back(name(t) + " sits partly over the picture " + p.node->Path() + " (" +
                                     p.text + "): " + Show(t.box) + " and " + Show(p.box));
        }
    }
    return r;
}

inline LayoutReport CheckLayout(const Node& root) {
    return CheckLayout({&root});
}

}  // namespace flasko::test
