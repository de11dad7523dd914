// The region a partial frame redraws: whatever was added stays covered, and its rectangles never
// overlap (each is cleared and redrawn on its own, so an overlap would be drawn twice).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/DirtyRegion.h"

namespace flasko {
namespace {

bool Covered(const DirtyRegion& region, int x, int y) {
    for (const RectI& r : region.Rects())
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
    return false;
}

void ExpectSound(const DirtyRegion& region, const std::vector<RectI>& added) {
    const auto rects = region.Rects();
    ASSERT_LE(rects.size(), DirtyRegion::MaxRects);
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j)
            ASSERT_FALSE(Overlap(rects[i], rects[j])) << "rectangles " << i << " and " << j << " overlap";
    for (const RectI& a : added)
        for (int y = a.y; y < a.y + a.h; y += 3)
            for (int x = a.x; x < a.x + a.w; x += 3)
                ASSERT_TRUE(Covered(region, x, y)) << x << "," << y << " was added but is not covered";
}

TEST(DirtyRegion, OverlapsAreCutNotDoubled) {
    struct Case {
        const char* what;
        std::vector<RectI> add;
        long long area;  // of the region afterwards
    };
    const std::vector<Case> cases{
        {"one", {{10, 10, 100, 50}}, 5000},
        {"inside another", {{0, 0, 100, 100}, {10, 10, 20, 20}}, 10000},
        {"around another", {{10, 10, 20, 20}, {0, 0, 100, 100}}, 10000},
        // A thin stream crossing the corner of a tube's box: the union, not the bounds (25x400 + the box).
        {"a corner crossed", {{0, 0, 200, 200}, {190, 150, 10, 400}}, 200 * 200 + 10 * 350},
        {"far apart", {{0, 0, 50, 50}, {500, 900, 50, 50}}, 5000},
        {"empty", {{5, 5, 0, 40}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DirtyRegion region;
        for (const RectI& r : c.add)
            region.Add(r);
        ExpectSound(region, c.add);
        EXPECT_EQ(region.Area(), c.area);
    }
}

TEST(DirtyRegion, AWholeDrawEndsUpInOneRectangle) {
    DirtyRegion region;
    region.Add({0, 0, 100, 100});
    region.Add({300, 0, 100, 100});
    region.AddWhole({50, 20, 300, 10});  // spans both
    EXPECT_TRUE(region.HoldsWhole({50, 20, 300, 10}));
    ExpectSound(region, {{0, 0, 100, 100}, {300, 0, 100, 100}});
}

TEST(DirtyRegion, ManyRandomRectanglesStayCoveredAndApart) {
    std::mt19937 random(12345);
    for (int trial = 0; trial < 300; ++trial) {
        DirtyRegion region;
        std::vector<RectI> added;
        const int count = 1 + static_cast<int>(random() % 40);
        for (int k = 0; k < count; ++k) {
            const RectI r{static_cast<int>(random() % 1000), static_cast<int>(random() % 1800),
                          1 + static_cast<int>(random() % 300), 1 + static_cast<int>(random() % 300)};
            if (k % 5 == 4) {
                region.AddWhole(r);
                ASSERT_TRUE(region.HoldsWhole(r));
            } else {
                region.Add(r);
            }
            added.push_back(r);
        }
        ExpectSound(region, added);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace flasko
