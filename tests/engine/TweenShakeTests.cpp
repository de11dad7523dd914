/*
 * Checks shakes and punches in two ways: by the offsets ShakePath returns for a seed, and by
 * running a whole tween and looking at the positions it wrote. Play does the second: its getter
 * and setter share one position, the setter also records each value, and the manager is stepped
 * past the end so that the last entry is the final position. Tests compare that last entry with
 * the rest point exactly and hold the earlier ones to looser bounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/TweenManager.h"
#include "engine/TweenShake.h"

using namespace flasko;

namespace {

// Plays a shake or punch of a point resting at `rest` and returns every position it took.
template <class Make>
std::vector<Vec3> Play(Make make, Vec3 rest, float duration, float dt = 0.01f) {
    TweenManager tm;
    Vec3 pos = rest;
    std::vector<Vec3> seen;
    make(
        tm, [&] { return pos; },
        [&](Vec3 v) {
            pos = v;
            seen.push_back(v);
        });
    // Two extra steps make up for rounding in the summed float time, so the tween is sure to get
    // its last frame.
    for (float t = 0; t < duration + 2 * dt; t += dt)
        tm.Update(dt, dt);
    return seen;
}

}  // namespace

TEST(TweenShake, TheLockIconShakeSwingsSidewaysWithinItsStrengthAndComesToRest) {
    // Tube lock: 0.5 s, strength (30, 0, 0), vibrato 10, randomness 90, fading out.
    const Vec3 rest{12, -40, 0};
    ShakeOptions o;
    o.duration = 0.5f;
    o.strength = {30, 0, 0};
    o.vibrato = 10;
    o.randomness = 90;
    o.seed = 7;
    auto seen = Play([&](TweenManager& tm, auto get, auto set) { tm.Shake(get, set, o); }, rest, o.duration);
    ASSERT_FALSE(seen.empty());
    float widest = 0;
    bool left = false, right = false;
    for (const Vec3& v : seen) {
        EXPECT_EQ(v.y, rest.y);
        EXPECT_EQ(v.z, rest.z);
        EXPECT_LE(std::abs(v.x - rest.x), 30.0f + 1e-3f);
        widest = std::max(widest, std::abs(v.x - rest.x));
        left = left || v.x < rest.x - 1;
        right = right || v.x > rest.x + 1;
    }
    // The upper bound above would also hold for a shake that never moved, so a least width and a
    // visit to both sides are required too.
    EXPECT_GT(widest, 5.0f);
    EXPECT_TRUE(left && right);
    EXPECT_EQ(seen.back(), rest);
}

TEST(TweenShake, TheSameSeedGivesTheSameShakeAndFadeOutShrinksIt) {
    ShakeOptions o;
    o.duration = 1;
    o.strength = {10, 10, 0};
    EXPECT_EQ(ShakePath(o, 42).size(), 10u);
    EXPECT_EQ(ShakePath(o, 42), ShakePath(o, 42));
    EXPECT_NE(ShakePath(o, 42), ShakePath(o, 43));
    const auto faded = ShakePath(o, 42);
    // Index 8 is the last offset before the closing zero at index 9.
    EXPECT_LT(faded[8].XY().Length(), faded[0].XY().Length() * 0.5f);
    EXPECT_EQ(faded.back(), Vec3());
    o.fadeOut = false;
    o.randomness = 0;  // straight back and forth at full size
    const auto steady = ShakePath(o, 42);
    for (size_t i = 0; i + 1 < steady.size(); ++i) {
        // The length is 10, not the 14.14 of the vector (10, 10), so strength scales a direction
        // of length one axis by axis.
        EXPECT_NEAR(steady[i].XY().Length(), 10.0f, 1e-3f);
        if (i > 0) {
            // Opposite offsets of equal length cancel out, so a sum near zero proves that each
            // swing reverses the one before.
            EXPECT_NEAR((steady[i] + steady[i - 1]).XY().Length(), 0, 1e-3f);
        }
    }
}

TEST(TweenShake, SnappingKeepsWholeUnitsButEndsOnTheExactRestPoint) {
    ShakeOptions o;
    o.duration = 0.3f;
    o.strength = {9, 9, 0};
    o.snapping = true;
    o.seed = 1;
    const Vec3 rest{0.5f, 0.25f, 0};
    auto seen = Play([&](TweenManager& tm, auto get, auto set) { tm.Shake(get, set, o); }, rest, o.duration);
    // The last entry is left out because the rest point (0.5, 0.25) is not whole and must come
    // back unrounded.
    for (size_t i = 0; i + 1 < seen.size(); ++i) {
        EXPECT_EQ(seen[i].x, std::round(seen[i].x));
        EXPECT_EQ(seen[i].y, std::round(seen[i].y));
    }
    EXPECT_EQ(seen.back(), rest);
}

TEST(TweenShake, PunchSwingsOutFirstAndElasticityDecidesTheSwingBack) {
    struct Case {
        float elasticity;
        bool passesRest;
    };
    for (const auto& c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.elasticity);
        // The feedback message: a punch of (6, 0, 0) over 1 s, vibrato 10.
        PunchOptions o;
        o.duration = 1;
        o.punch = {6, 0, 0};
        o.vibrato = 10;
        o.elasticity = c.elasticity;
        const Vec3 rest{100, 0, 0};
        auto seen =
            Play([&](TweenManager& tm, auto get, auto set) { tm.Punch(get, set, o); }, rest, o.duration);
        float most = 0, least = 0;
        for (const Vec3& v : seen) {
            most = std::max(most, v.x - rest.x);
            least = std::min(least, v.x - rest.x);
            EXPECT_EQ(v.y, 0);
        }
        EXPECT_FLOAT_EQ(most, 6);
        EXPECT_EQ(least < -0.5f, c.passesRest);
        EXPECT_GT(seen[5].x, rest.x);  // the first swing goes the punch's way
        EXPECT_EQ(seen.back(), rest);
    }
}
