#pragma once
// Test sprites in a throwaway data folder (with the build's fonts) and small drawing helpers.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "engine/Geometry.h"
#include "engine/RenderDevice.h"
#include "engine/Resources.h"
#include "support/TestFolders.h"

namespace flasko::test {

// Left half red, right half green.
inline constexpr const char* kSplitSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
    R"(<rect x="0" y="0" width="20" height="20" fill="#ff0000"/>)"
    R"(<rect x="20" y="0" width="20" height="20" fill="#00ff00"/></svg>)";

inline constexpr const char* kWhiteSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill="#fff"/></svg>)";

// A glass tube: rounded bottom, a rim, a soft highlight.
inline constexpr const char* kTubeSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="190" height="428" viewBox="0 0 190 428">
  <defs>
    <linearGradient id="glass" x1="0" y1="0" x2="1" y2="0">
      <stop offset="0" stop-color="#ffffff" stop-opacity="0.35"/>
      <stop offset="0.3" stop-color="#ffffff" stop-opacity="0.08"/>
      <stop offset="1" stop-color="#ffffff" stop-opacity="0.25"/>
    </linearGradient>
  </defs>
  <path d="M25 30 L25 353 A70 70 0 0 0 165 353 L165 30 Z" fill="url(#glass)" stroke="#e8f4ff" stroke-width="8"/>
  <rect x="10" y="14" width="170" height="22" rx="11" fill="#e8f4ff"/>
  <rect x="45" y="60" width="12" height="260" rx="6" fill="#ffffff" fill-opacity="0.45"/>
</svg>)svg";

inline constexpr const char* kStarSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
  <polygon points="50,4 62,38 98,38 69,60 80,95 50,74 20,95 31,60 2,38 38,38" fill="#ffd23f" stroke="#b8860b" stroke-width="4" stroke-linejoin="round"/>
</svg>)";

// A data folder with the test sprites and the build's fonts, used until this goes out of scope.
class RenderDataRoot {
public:
    RenderDataRoot() {
        _root.Write("sprites/test_split.svg", kSplitSvg);
        _root.Write("sprites/test_white.svg", kWhiteSvg);
        _root.Write("sprites/test_tube.svg", kTubeSvg);
        _root.Write("sprites/test_star.svg", kStarSvg);
        _root.Write("sprites/test_broken.svg", "this is not a drawing");
        std::filesystem::create_directory_symlink(_fonts, _root.Path() / "fonts");
    }
    const std::filesystem::path& Path() const { return _root.Path(); }

private:
    std::filesystem::path _fonts = Resources::Root() / "fonts";  // before the root moves
    TempDataRoot _root;
};

// A quad of w x h centred at `centre`, turned by `degrees` (clockwise on screen), full texture.
inline void DrawQuad(RenderDevice& device, const Texture* texture, Vec2 centre, Vec2 size, Color color,
                     float degrees = 0) {
    std::array<Vec2, 4> corners{Vec2{-size.x / 2, -size.y / 2}, Vec2{size.x / 2, -size.y / 2},
                                Vec2{size.x / 2, size.y / 2}, Vec2{-size.x / 2, size.y / 2}};
    TransformPoints(corners, Affine2::Translation(centre) * Affine2::Rotation(DegreesToRadians(degrees)));
    const std::array<Vertex, 4> v{Vertex{corners[0], color, {0, 0}}, Vertex{corners[1], color, {1, 0}},
                                  Vertex{corners[2], color, {1, 1}}, Vertex{corners[3], color, {0, 1}}};
    const std::array<int, 6> idx{0, 1, 2, 0, 2, 3};
    device.DrawGeometry(texture, v, idx);
}

inline void ExpectColorNear(Color actual, Color expected, float tolerance, const std::string& where) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
    EXPECT_NEAR(actual.a, expected.a, tolerance) << where;
}

}  // namespace flasko::test
