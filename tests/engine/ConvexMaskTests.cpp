/*
 * Checks that convex masks cut meshes, particles and presses to their outline, also when turned,
 * nested or squashed flat. Most tests build a small node tree, render it into a recording device
 * and examine the recorded triangles: corners must lie inside the expected shape, and the drawn
 * area must equal an area worked out separately. Points are compared in device pixels, which the
 * fixture's helpers reach from a node's local space through its world matrix and the canvas
 * matrix. The last test draws on a real headless device and reads pixels back.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "EngineFixture.h"
#include "RenderTestSupport.h"
#include "engine/ConvexMask.h"
#include "engine/Geometry.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/ParticleEmitter.h"
#include "engine/RectMask.h"
#include "engine/SceneRenderer.h"
#include "support/HeadlessDevice.h"

using namespace flasko;
using test::RecordingDevice;

namespace {

// A glass-like outline: straight walls, a bevelled bottom, open at the top.
const std::vector<Vec2> kGlass{{-60, -250}, {60, -250}, {80, -200}, {80, 250}, {-80, 250}, {-80, -200}};

// One triangle with a colour and a texture corner of its own at each vertex.
class CornerTriangle : public Clonable<CornerTriangle, Graphic> {
public:
    // In the node's local units with y up; the texture's v runs the other way, so the two lower
    // corners carry v = 1 and the top one v = 0.
    std::array<Vec2, 3> corners{Vec2{-100, -100}, Vec2{100, -100}, Vec2{0, 100}};
    void Draw(RenderContext& context) override {
        Mesh& m = context.ScratchMesh();
        m.vertices.push_back({corners[0], {1, 0, 0, 1}, {0, 1}});
        m.vertices.push_back({corners[1], {0, 1, 0, 1}, {1, 1}});
        m.vertices.push_back({corners[2], {0, 0, 1, 1}, {0.5f, 0}});
        m.indices = {0, 1, 2};
        context.DrawMesh(nullptr, m, Color::White());
    }
};

// Twice the signed area of the triangle spanned by a and b; the sign tells which way b turns from
// a.
float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Adds up the triangles' areas without regard to their winding. Overlapping triangles count twice,
// so a sum that matches the expected area, with all corners inside the shape, also rules out
// overlaps and gaps.
float DrawnArea(const RecordingDevice::Draw& d) {
    float area = 0;
    for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
        const Vec2 a = d.vertices[static_cast<size_t>(d.indices[i])].position;
        const Vec2 b = d.vertices[static_cast<size_t>(d.indices[i + 1])].position;
        const Vec2 c = d.vertices[static_cast<size_t>(d.indices[i + 2])].position;
        area += std::fabs(Cross(b - a, c - a)) / 2;
    }
    return area;
}

// A point is inside when it lies on the same side of every edge, which holds for convex outlines
// only. The winding is read from the signed area because the step to the screen flips y and so
// reverses it. Cross divided by the edge's length is the distance from the edge line, so scaling
// the slack by that length makes it a distance, 0.01 pixels by default.
bool InsideConvex(std::span<const Vec2> poly, Vec2 p, float slack = 0.01f) {
    const float side = SignedArea(poly) > 0 ? 1.0f : -1.0f;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        const Vec2 e = b - a;
        if (Cross(e, p - a) * side < -slack * e.Length()) return false;
    }
    return true;
}

class ConvexMaskTest : public test::EngineTest {
protected:
    // The same size as the reference canvas, so one canvas unit is one pixel and areas can be
    // compared without a scale.
    RecordingDevice device{1080, 1920};
    SceneRenderer renderer;
    void Render() {
        renderer.Render(device, CanvasRoot(), Canvas::Instance().CanvasToScreenMatrix(), Color::Black());
    }
    Affine ToDevice(const Node& n) const {
        // Applied from right to left: node to canvas first, then canvas to screen.
        return Canvas::Instance().CanvasToScreenMatrix() * n.WorldMatrix();
    }
    std::vector<Vec2> DevicePoints(const Node& n, std::span<const Vec2> local) const {
        // Sized beforehand, since TransformPoints writes into the span it is given.
        std::vector<Vec2> out(local.size());
        TransformPoints(local, ToDevice(n), out);
        return out;
    }
    std::vector<Vec2> DeviceRect(const Node& n) const {
        const Rect r = n.LocalRect();
        // The corners are transformed one by one, so a turned node gives its turned outline and
        // not an upright box around it.
        const std::array<Vec2, 4> c{Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x + r.w, r.y + r.h},
                                    Vec2{r.x, r.y + r.h}};
        return DevicePoints(n, c);
    }
    // A tube turned by `tilt` with its glass outline as the mask, a level clip rectangle held
    // level inside it and one wide liquid band in that rectangle, as the board builds them.
    struct Tube {
        Node* tube;
        Node* level;
        Node* band;
    };
    Tube MakeTube(float tilt) {
        Tube t;
        t.tube = CanvasRoot().AddChild("Tube");
        t.tube->SetSizeDelta({200, 560});
        t.tube->SetLocalRotation(tilt);
        t.tube->AddComponent<ConvexMask>(kGlass);
        t.level = t.tube->AddChild("ImgWaterMask");
        // The pivot at the bottom middle sits on the bottom of the glass, at y = -250, and the
        // counter-rotation turns about it. The level is therefore upright for any tilt, with its
        // lower edge fixed to that point.
        t.level->SetPivot({0.5f, 0});
        // Far wider than the 160 of the glass: 500 to each side of the pivot still covers its full
        // length of 500 when the tube lies at 90 degrees, so the sides cut nothing off.
        t.level->SetSizeDelta({1000, 300});
        t.level->SetAnchoredPosition({0, -250});
        t.level->SetLocalRotation(-tilt);
        // Without a polygon the mask clips to its node's own rectangle, which is why the checks
        // use DeviceRect for it.
        t.level->AddComponent<ConvexMask>();
        t.band = t.level->AddChild("Band");
        t.band->SetSizeDelta({2000, 107});
        t.band->SetAnchoredPosition({0, -100});
        t.band->AddComponent<Image>("band");
        return t;
    }
};

TEST_F(ConvexMaskTest, ATiltedTubeKeepsItsLevelBandInsideTheGlass) {
    for (float tilt : {0.0f, 35.0f, -62.0f, 90.0f}) {
        // Drops the tube of the previous tilt; with two tubes in the scene there would be two
        // draws.
        test::ResetEngine();
        const Tube t = MakeTube(tilt);
        Render();
        ASSERT_EQ(device.draws.size(), 1u) << tilt;
        const auto& d = device.draws[0];
        const auto glass = DevicePoints(*t.tube, kGlass);
        const auto level = DeviceRect(*t.level);
        const auto band = DeviceRect(*t.band);
        for (const Vertex& v : d.vertices) {
            EXPECT_TRUE(InsideConvex(glass, v.position)) << "outside the glass at tilt " << tilt;
            EXPECT_TRUE(InsideConvex(level, v.position)) << "above the level at tilt " << tilt;
        }
        // The drawn triangles cover exactly band ∩ level ∩ glass.
        std::array<Vec2, 64> a{}, b{}, c{};
        // Works out the expected shape in two cuts: the band by the level into a, then that result
        // by the glass into c, with b as working space both times. Each clipping edge adds at most
        // one corner to a convex shape, so 4 + 4 + 6 = 14 corners fit easily into 64.
        const size_t n1 = ClipConvex(band, level, a, b);
        const size_t n2 = ClipConvex(std::span<const Vec2>(a.data(), n1), glass, c, b);
        const float expected = std::fabs(SignedArea(std::span<const Vec2>(c.data(), n2)));
        // An empty intersection would let the area check pass without showing anything, so the
        // expected area has to be of real size.
        ASSERT_GT(expected, 1000) << tilt;
        EXPECT_NEAR(DrawnArea(d), expected, expected * 1e-3f) << tilt;
        // Texture coordinates still describe the band's own rect at every new corner.
        const auto inv = ToDevice(*t.band).Inverse();
        ASSERT_TRUE(inv);
        const Rect r = t.band->LocalRect();
        for (const Vertex& v : d.vertices) {
            // Devices refuse texture coordinates outside 0..1, even by a rounding error.
            EXPECT_TRUE(v.uv.x >= 0 && v.uv.x <= 1 && v.uv.y >= 0 && v.uv.y <= 1) << tilt;
            // Back from pixels to the band's own units, where the texture runs from 0 to 1 across
            // its rectangle. v is turned round because the rectangle's y goes up and the texture's
            // goes down.
            const Vec2 local = inv->Apply(v.position);
            EXPECT_NEAR(v.uv.x, (local.x - r.x) / r.w, 1e-3f) << tilt;
            EXPECT_NEAR(v.uv.y, 1 - (local.y - r.y) / r.h, 1e-3f) << tilt;
        }
    }
}

TEST_F(ConvexMaskTest, NewCornersTakeColourAndTextureFromTheirPlaceInTheTriangle) {
    Node* mask = CanvasRoot().AddChild("Mask");
    mask->SetSizeDelta({100, 400});  // the middle strip of the triangle
    mask->SetLocalRotation(20);
    mask->AddComponent<ConvexMask>();
    auto* tri = mask->AddChild("Tri")->AddComponent<CornerTriangle>();
    // Undoes the mask's turn, so the triangle stands upright and the slanted strip cuts across its
    // edges.
    tri->GetNode()->SetLocalRotation(-20);
    Render();
    ASSERT_EQ(device.draws.size(), 1u);
    const auto& d = device.draws[0];
    // More than three corners proves that the triangle was really cut; untouched, it would pass
    // the checks below trivially.
    EXPECT_GT(d.vertices.size(), 3u);
    const Affine m = ToDevice(*tri->GetNode());
    const Vec2 a = m.Apply(tri->corners[0]), b = m.Apply(tri->corners[1]), c = m.Apply(tri->corners[2]);
    // Twice the triangle's signed area. Dividing by it turns the cross products below into the
    // weights of the corners, and the sign that the flipped y brings in cancels out.
    const float det = Cross(b - a, c - a);
    for (const Vertex& v : d.vertices) {
        const float u = Cross(v.position - a, c - a) / det;  // weight of b
        const float w = Cross(b - a, v.position - a) / det;  // weight of c
        const float s = 1 - u - w;                           // weight of a
        // Corners a, b and c are pure red, green and blue, so each channel equals one weight. The
        // texture follows the same way: u is 0, 1 and 0.5 at the three corners, hence u + 0.5 * w,
        // and v is 1, 1 and 0, hence s + u.
        EXPECT_NEAR(v.color.r, s, 1e-3f);
        EXPECT_NEAR(v.color.g, u, 1e-3f);
        EXPECT_NEAR(v.color.b, w, 1e-3f);
        EXPECT_NEAR(v.uv.x, u + 0.5f * w, 1e-3f);
        EXPECT_NEAR(v.uv.y, s + u, 1e-3f);
    }
}

TEST_F(ConvexMaskTest, MeshesWhollyInsideDrawUntouchedAndWhollyOutsideNotAtAll) {
    Node* mask = CanvasRoot().AddChild("Mask");
    mask->SetSizeDelta({400, 400});
    mask->SetLocalRotation(45);
    mask->AddComponent<ConvexMask>();
    Node* inside = mask->AddChild("Inside");
    inside->SetSizeDelta({100, 100});
    inside->AddComponent<Image>("inside");
    Node* outside = mask->AddChild("Outside");
    outside->SetSizeDelta({50, 50});
    // In the mask's own space this child spans 375 to 425 in x, past the mask's edge at 200.
    outside->SetAnchoredPosition({400, 0});
    outside->AddComponent<Image>("outside");
    Render();
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].texture, "inside");
    EXPECT_EQ(device.draws[0].vertices.size(), 4u);
    // The quad's own four corners and two triangles; a mesh that went through the clipper could
    // come back with other corners or another split.
    EXPECT_EQ(device.draws[0].indices, (std::vector<int>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(renderer.DrawCalls(), 1u);
}

TEST_F(ConvexMaskTest, NestedMasksClipByIntersection) {
    // A rect mask outside: the device scissor and the polygon both apply.
    Node* window = CanvasRoot().AddChild("Window");
    window->SetSizeDelta({300, 300});
    window->AddComponent<RectMask>();
    Node* diamond = window->AddChild("Diamond");
    diamond->SetSizeDelta({400, 400});
    diamond->SetLocalRotation(45);
    diamond->AddComponent<ConvexMask>();
    Node* sheet = diamond->AddChild("Sheet");
    sheet->SetSizeDelta({1000, 1000});
    sheet->AddComponent<Image>("sheet");
    // Two convex masks that do not overlap: nothing of the inner child shows.
    Node* left = CanvasRoot().AddChild("Left");
    left->SetSizeDelta({100, 100});
    left->SetAnchoredPosition({-300, 0});
    left->AddComponent<ConvexMask>();
    Node* right = left->AddChild("Right");
    right->SetSizeDelta({100, 100});
    // Left spans -350 to -250 and this node -150 to -50, so the two masks have no common area.
    right->SetAnchoredPosition({200, 0});
    right->AddComponent<ConvexMask>();
    right->AddChild("Hidden")->AddComponent<Image>("hidden");
    Render();
    ASSERT_EQ(device.draws.size(), 1u);
    const auto& d = device.draws[0];
    // The window's 300 x 300 around the middle of the screen: 540 - 150 = 390 and 960 - 150 = 810.
    EXPECT_EQ(d.clip, (RectI{390, 810, 300, 300}));
    const float half = 200 * std::sqrt(2.0f);  // the diamond's corners
    const std::vector<Vec2> dev{{540, 960 - half}, {540 + half, 960}, {540, 960 + half}, {540 - half, 960}};
    for (const Vertex& v : d.vertices)
        EXPECT_TRUE(InsideConvex(dev, v.position));
    // The rect mask works through the scissor alone and leaves the triangles uncut: they cover the
    // whole diamond, 2 * half * half = 160000 = 400 x 400, though the window shows less of it.
    EXPECT_NEAR(DrawnArea(d), 2 * half * half, 1);
}

TEST_F(ConvexMaskTest, EffectsAreClippedOnlyWhenTheyShowInMasks) {
    Node* mask = CanvasRoot().AddChild("Mask");
    mask->SetSizeDelta({40, 40});
    mask->AddComponent<ConvexMask>();
    Node* sibling = CanvasRoot().AddChild("After");
    sibling->AddComponent<Image>("after");
    ParticleSettings s;
    // One particle in the burst, no further ones, no speed and a fixed size: a single 100 x 100
    // square that stays at the mask's middle, so its area is known.
    s.burst = 1;
    s.ratePerSecond = 0;
    s.speed = {0, 0};
    s.size = {100, 100};
    auto* fx = mask->AddChild("Fx")->AddComponent<ParticleEmitter>(s);
    fx->SetSortingOrder(10);  // drawn after the whole canvas, with the clip of its place
    fx->Simulate(0.01f);
    Render();
    ASSERT_EQ(device.draws.size(), 2u);
    // Entry 1 is the effect, since its sorting order puts it after the sibling that follows it in
    // the tree. It is drawn at its full 10000, not cut to the mask's 1600.
    EXPECT_NEAR(DrawnArea(device.draws[1]), 100 * 100, 1);
    fx->SetShowInMask(true);
    Render();
    // Still two draws after the second Render: the device keeps the last frame's list only.
    ASSERT_EQ(device.draws.size(), 2u);
    EXPECT_EQ(device.draws[1].texture, "");
    EXPECT_NEAR(DrawnArea(device.draws[1]), 40 * 40, 1);
}

TEST_F(ConvexMaskTest, AMaskSquashedFlatShowsNothing) {
    Node* mask = CanvasRoot().AddChild("Mask");
    // With a y scale of 0 the outline falls together into a line and has no area to show anything
    // in.
    mask->SetLocalScale(Vec3(1, 0, 1));
    mask->AddComponent<ConvexMask>(kGlass);
    mask->AddChild("Img")->AddComponent<Image>("img");
    Render();
    EXPECT_TRUE(device.draws.empty());
}

TEST(ConvexMask, RefusesPolygonsItCannotClipWithAndKeepsTheOldOne) {
    std::vector<Vec2> many;
    // A regular polygon, convex and with an area, so its 33 corners are the sole reason to refuse
    // it.
    for (int i = 0; i < 33; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 33;
        many.push_back({std::cos(a), std::sin(a)});
    }
    std::vector<Vec2> star;
    for (int i = 0; i < 5; ++i) {
        // Steps of 144 degrees instead of 72: all five corners turn the same way, but the turns
        // add up to 720 degrees. A check of the turning direction alone would accept it.
        const float a = 6.2831853f * static_cast<float>(i * 2) / 5;
        star.push_back({std::cos(a), std::sin(a)});
    }
    const std::vector<std::vector<Vec2>> bad{
        {{0, 0}, {1, 0}},                             // too few
        many,                                         // too many
        {{0, 0}, {2, 0}, {1, 0.2f}, {2, 2}, {0, 2}},  // a dent
        {{0, 0}, {1, 1}, {2, 2}},                     // no area
        star,                                         // turns one way but goes round twice
    };
    ConvexMask mask(kGlass);
    for (size_t i = 0; i < bad.size(); ++i) {
        EXPECT_THROW(mask.SetPolygon(bad[i]), std::invalid_argument) << "case " << i;
        // The size is enough to tell the old polygon from the refused ones: the glass has 6
        // corners, they have 2, 33, 5, 3 and 5.
        EXPECT_EQ(mask.Polygon().size(), kGlass.size()) << "case " << i;
    }
    // The glass is listed anticlockwise; the mask takes either winding.
    const std::vector<Vec2> clockwise(kGlass.rbegin(), kGlass.rend());
    EXPECT_NO_THROW(mask.SetPolygon(clockwise));
    const auto copy = mask.Clone();  // pools copy their templates
    EXPECT_EQ(static_cast<ConvexMask*>(copy.get())->Polygon().size(), kGlass.size());
}

TEST_F(ConvexMaskTest, PressesOutsideThePolygonMissTheChildren) {
    Node* tube = CanvasRoot().AddChild("Tube");
    tube->SetSizeDelta({200, 560});
    tube->SetLocalRotation(90);  // lying on its side: the glass runs along x
    tube->AddComponent<ConvexMask>(kGlass);
    Node* sheet = tube->AddChild("Sheet");
    sheet->SetSizeDelta({1000, 1000});
    sheet->AddComponent<Image>();
    auto name = [](Vec2 p) {
        const Input::Hit h = Input::Instance().Raycast(p);
        return h.node ? h.node->Name() : std::string();
    };
    EXPECT_EQ(name({200, 0}), "Sheet");
    EXPECT_EQ(name({0, 200}), "");    // inside the sheet, outside the turned glass
    // The quarter turn sends local (x, y) to (-y, x), so this press is at local (-75, -245). There
    // the bevel leaves a half width of 60 + 20 * 5 / 50 = 62, so 75 misses and the 55 of the next
    // press hits.
    EXPECT_EQ(name({245, -75}), "");  // cut off by the bevel at the bottom
    EXPECT_EQ(name({245, -55}), "Sheet");
}

// The real device: the band's two colours land on the right pixels and nothing shows past the
// turned outline.
TEST(ConvexMaskOnDevice, ClipsTexturedBandsToATurnedOutline) {
    // No fixture here, so the test resets the engine itself at both ends.
    test::ResetEngine();
    test::RenderDataRoot data;
    auto device = test::HeadlessDevice(540, 960);
    ASSERT_NE(device, nullptr);
    App::Instance().Init(std::move(device), nullptr);
    App::Instance().SetClearColor(Color::Black());
    Canvas::Instance().SetScreenSize(540, 960);

    const std::vector<Vec2> hexagon{{-80, -180}, {80, -180}, {100, 0}, {80, 180}, {-80, 180}, {-100, 0}};
    Node* tube = Canvas::Instance().Root().AddChild("Tube");
    tube->SetSizeDelta({200, 400});
    tube->SetLocalRotation(30);
    tube->AddComponent<ConvexMask>(hexagon);
    Node* level = tube->AddChild("Level");
    // Cancels the tube's tilt, so the line between the band's colours stays vertical while the
    // outline is turned.
    level->SetLocalRotation(-30);
    Node* band = level->AddChild("Band");
    band->SetSizeDelta({600, 600});
    band->AddComponent<Image>("test_split");  // left half red, right half green

    App::Instance().Step(1.0f / 60);
    const auto frame = App::Instance().Device()->CaptureFrame();
    ASSERT_TRUE(frame);
    // Takes points in the tube's own turned space, for checks against its walls; the other helper
    // takes upright canvas points, for checks against the band's colours.
    auto at = [&](Vec2 tubeLocal) {
        const Vec2 p = Canvas::Instance().CanvasToScreen(tube->LocalToWorld(tubeLocal));
        return frame->At(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    auto world = [&](Vec2 canvas) {
        const Vec2 p = Canvas::Instance().CanvasToScreen(canvas);
        return frame->At(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
    test::ExpectColorNear(world({-30, 0}), red, 0.05f, "left of the band's middle");
    test::ExpectColorNear(world({30, 0}), green, 0.05f, "right of the band's middle");
    // The wall from (100, 0) to (80, 180) is at x = 83.3 for y = 150, so 60 is inside and 95
    // outside. Turned by 30 degrees, (60, 150) comes to x = 52 - 75 = -23 on the canvas, left of
    // the middle and therefore red.
    test::ExpectColorNear(at({60, 150}), red, 0.05f, "inside the upper wall");
    test::ExpectColorNear(at({95, 150}), Color::Black(), 0.05f, "past the upper right wall");
    test::ExpectColorNear(at({-95, -150}), Color::Black(), 0.05f, "past the lower left wall");
    test::ExpectColorNear(at({0, 190}), Color::Black(), 0.05f, "above the top");
    App::Instance().Shutdown();
    test::ResetEngine();
}

}  // namespace
