/*
 * Draws small scenes through the SDL render device and reads the pixels back, to hold drawing,
 * clipping, sprites, text and partial frames to expected colours and sizes. The fixture owns a
 * data folder and a 200 by 120 headless device, and its drawing tests keep one order: get the
 * textures, begin the frame, draw, end the frame, then capture and sample it. Other tests build
 * their own device, for a window, another size or a folder without fonts. Where one picture can be
 * drawn in two ways, both frames are compared; where a request is refused, a captured log shows
 * the reason.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/Log.h"
#include "engine/RenderDevice.h"
#include "engine/SdlTextRasterizer.h"
#include "support/HeadlessDevice.h"

using namespace flasko;
using namespace flasko::test;

namespace {

const Color kBlue{0, 0, 1, 1};
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
// Two and a half steps of an 8-bit channel, so a colour that is off by one or two steps from
// rounding still passes.
constexpr float kTol = 2.5f / 255;

class SdlRenderDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This belongs in SetUp and not in a constructor, because a fatal ASSERT returns from its
        // function and so needs one that returns void.
        device = test::HeadlessDevice(200, 120);
        ASSERT_TRUE(device);
    }
    // A failed capture is recorded with EXPECT, since ASSERT cannot be used in a function that
    // returns a value. The caller then gets an empty image of no size.
    FrameImage Frame() {
        auto image = device->CaptureFrame();
        EXPECT_TRUE(image);
        return image ? *image : FrameImage{};
    }
    // Opaque pixel bounds (x0, y0, x1, y1) inside a rectangle of a frame, or all -1 when none.
    static std::array<int, 4> InkBounds(const FrameImage& f, Color background, int x0, int y0, int x1,
                                        int y1) {
        // The rectangle is half open but the result is inclusive: a single inked pixel at (5, 7)
        // gives 5, 7, 5, 7. The starting -1 also marks "nothing found", so the two minima must
        // test for it while the maxima need not.
        std::array<int, 4> b{-1, -1, -1, -1};
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Color c = f.At(x, y);
                // The three channel differences are added up, and a sum under 0.2 counts as
                // background, which leaves the faintest edge pixels out of the bounds.
                if (std::fabs(c.r - background.r) + std::fabs(c.g - background.g) +
                        std::fabs(c.b - background.b) <
                    0.2f)
                    continue;
                if (b[0] < 0 || x < b[0]) b[0] = x;
                if (b[1] < 0 || y < b[1]) b[1] = y;
                b[2] = std::max(b[2], x);
                b[3] = std::max(b[3], y);
            }
        }
        return b;
    }

    // Declared before the device so that it is destroyed after it: the data folder exists for as
    // long as the device may read from it.
    RenderDataRoot data;
    std::unique_ptr<RenderDevice> device;
};

}  // namespace

TEST_F(SdlRenderDeviceTest, FlatQuadLandsWhereDrawn) {
    EXPECT_EQ(device->OutputWidth(), 200);
    EXPECT_EQ(device->OutputHeight(), 120);
    device->BeginFrame(kBlue);
    DrawQuad(*device, nullptr, {40, 30}, {40, 40}, kRed);  // covers x 20..60, y 10..50
    device->EndFrame();
    const FrameImage f = Frame();
    ASSERT_EQ(f.width, 200);
    ASSERT_EQ(f.height, 120);
    ExpectColorNear(f.At(40, 30), kRed, kTol, "inside");
    // The samples keep at least one pixel away from the quad's edges, on both sides, so edge
    // rounding cannot decide the result but a shift of a few pixels would.
    ExpectColorNear(f.At(21, 11), kRed, kTol, "inner corner");
    ExpectColorNear(f.At(58, 48), kRed, kTol, "inner corner");
    ExpectColorNear(f.At(18, 30), kBlue, kTol, "left of it");
    ExpectColorNear(f.At(62, 30), kBlue, kTol, "right of it");
    ExpectColorNear(f.At(40, 8), kBlue, kTol, "above it");
    ExpectColorNear(f.At(40, 52), kBlue, kTol, "below it");
    ExpectColorNear(f.At(150, 100), kBlue, kTol, "far away");
}

TEST_F(SdlRenderDeviceTest, AlphaAndTintAgreeOnFlatColourAndTextures) {
    const Texture* white = device->Sprite("test_white", 40, 40);
    ASSERT_TRUE(white);
    device->BeginFrame(Color::Black());
    const Color half{1, 0.5f, 0.25f, 0.5f};
    DrawQuad(*device, nullptr, {40, 40}, {40, 40}, half);
    DrawQuad(*device, white, {120, 40}, {40, 40}, half);
    device->EndFrame();
    const FrameImage f = Frame();
    // Over black, a colour is simply scaled by its alpha of 0.5: 1, 0.5 and 0.25 become 0.5, 0.25
    // and 0.125. The white sprite multiplied by the tint must come out the same as the flat quad.
    const Color expected{0.5f, 0.25f, 0.125f, 1};
    ExpectColorNear(f.At(40, 40), expected, 3.0f / 255, "flat");
    ExpectColorNear(f.At(120, 40), expected, 3.0f / 255, "textured");
}

TEST_F(SdlRenderDeviceTest, SpriteRasterisesAtTheRequestedSizeAndMapsUv) {
    const Texture* t = device->Sprite("test_split", 80, 40);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Width(), 80);
    EXPECT_EQ(t->Height(), 40);
    device->BeginFrame(kBlue);
    DrawQuad(*device, t, {100, 60}, {80, 40}, Color::White());  // x 60..140
    device->EndFrame();
    const FrameImage f = Frame();
    // The quad spans x 60 to 140, so the two halves of the sprite meet at x 100. Mirrored texture
    // coordinates would swap the two colours.
    ExpectColorNear(f.At(70, 60), kRed, kTol, "left half");
    ExpectColorNear(f.At(130, 60), kGreen, kTol, "right half");
    ExpectColorNear(f.At(50, 60), kBlue, kTol, "outside");
}

TEST_F(SdlRenderDeviceTest, SpriteCacheAndSizes) {
    EXPECT_EQ(device->SpriteSize("test_split"), (Vec2{40, 20}));
    EXPECT_EQ(device->SpriteSize("test_tube"), (Vec2{190, 428}));

    const Texture* a = device->Sprite("test_split", 64, 32);
    ASSERT_TRUE(a);
    EXPECT_EQ(device->Sprite("test_split", 64, 32), a);  // cached per name and size
    const Texture* stretched = device->Sprite("test_split", 33, 77);
    ASSERT_TRUE(stretched);
    EXPECT_NE(stretched, a);
    EXPECT_EQ(stretched->Width(), 33);  // exact even when the aspect differs
    EXPECT_EQ(stretched->Height(), 77);

    struct Case {
        int w, h, expectW, expectH;
    };
    // A zero side is worked out from the other by the sprite's own 40 by 20 shape: width 100 gives
    // height 100 * 20 / 40 = 50, and height 10 gives width 20. Two zeros give the natural size.
    for (const Case& c : {Case{0, 0, 40, 20}, Case{100, 0, 100, 50}, Case{0, 10, 20, 10}}) {
        const Texture* t = device->Sprite("test_split", c.w, c.h);
        ASSERT_TRUE(t) << c.w << "x" << c.h;
        EXPECT_EQ(t->Width(), c.expectW);
        EXPECT_EQ(t->Height(), c.expectH);
    }
}

TEST_F(SdlRenderDeviceTest, MissingAndBadSprites) {
    CapturedLog log;
    EXPECT_EQ(device->Sprite("no_such_sprite", 10, 10), nullptr);
    EXPECT_EQ(device->SpriteSize("no_such_sprite"), std::nullopt);
    EXPECT_EQ(device->Sprite("no_such_sprite", 10, 10), nullptr);
    EXPECT_TRUE(!log.With("sprites/no_such_sprite").empty());
    // Counted at this point because the refusals below add lines of their own. Three lookups of
    // the missing name, one of them for its size, have left a single line.
    EXPECT_EQ(log.lines.size(), 1u);  // reported once, not on every frame

    EXPECT_EQ(device->Sprite("../fonts/DejaVuSans", 10, 10), nullptr);  // stays inside sprites/
    EXPECT_EQ(device->Sprite("test_broken", 10, 10), nullptr);
    EXPECT_TRUE(!log.With("test_broken.svg has no <svg> root").empty());
    // The size asked for is beyond the largest texture, so the request fails with a null texture
    // instead of a smaller one.
    EXPECT_EQ(device->Sprite("test_white", 100000, 10), nullptr);
    EXPECT_TRUE(!log.With("texture limit").empty());
}

TEST_F(SdlRenderDeviceTest, PngSpritesLoadAndScale) {
    // The file is written after the device was made, so this works only because sprites are looked
    // up when they are first asked for.
    SurfacePtr png(SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(png.get(), nullptr, SDL_MapRGBA(png->format, 0, 255, 0, 255));
    ASSERT_EQ(IMG_SavePNG(png.get(), (data.Path() / "sprites/test_png.png").c_str()), 0);
    EXPECT_EQ(device->SpriteSize("test_png"), (Vec2{8, 4}));
    const Texture* native = device->Sprite("test_png", 0, 0);
    ASSERT_TRUE(native);
    EXPECT_EQ(native->Width(), 8);
    const Texture* big = device->Sprite("test_png", 32, 16);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->Width(), 32);
    device->BeginFrame(kBlue);
    DrawQuad(*device, big, {50, 50}, {32, 16}, Color::White());
    device->EndFrame();
    ExpectColorNear(Frame().At(50, 50), kGreen, kTol, "png");
}

TEST_F(SdlRenderDeviceTest, ReleaseUnusedKeepsWhatWasUsed) {
    const Texture* kept = device->Sprite("test_split", 20, 10);
    device->Sprite("test_white", 20, 10);
    TextRequest request;
    request.text = "kept";
    const Texture* text = device->Text(request);
    ASSERT_TRUE(text);
    device->ReleaseUnused();  // everything was used in this round
    // These two lookups do more than compare pointers: they mark the sprite and the text as used
    // in the round that began with the last ReleaseUnused. test_white gets no lookup here, and
    // that is what makes the next call drop it.
    EXPECT_EQ(device->Sprite("test_split", 20, 10), kept);
    EXPECT_EQ(device->Text(request), text);
    device->ReleaseUnused();  // test_white was not used since: dropped, and rebuilt on demand
    // A texture pointer must not be kept across a ReleaseUnused that may drop it; ask again by
    // name and size. Comparing the new address with the old would prove nothing, since memory can
    // be reused.
    const Texture* again = device->Sprite("test_white", 20, 10);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Width(), 20);
    device->BeginFrame(kBlue);
    DrawQuad(*device, device->Sprite("test_split", 20, 10), {50, 50}, {20, 10}, Color::White());
    DrawQuad(*device, device->Text(request), {100, 50}, {40, 20}, Color::White());
    device->EndFrame();
}

TEST_F(SdlRenderDeviceTest, ClipLimitsDrawing) {
    device->BeginFrame(kBlue);
    device->SetClip(RectI{0, 0, 100, 120});
    // This quad covers the whole frame, so the clip alone decides where red appears.
    DrawQuad(*device, nullptr, {100, 60}, {200, 120}, kRed);
    // An empty rectangle and no rectangle are opposites: zero width lets nothing through, while
    // nullopt lifts the clip.
    device->SetClip(RectI{150, 10, 0, 50});  // empty: nothing shows
    DrawQuad(*device, nullptr, {100, 60}, {200, 120}, kGreen);
    device->SetClip(std::nullopt);
    DrawQuad(*device, nullptr, {190, 110}, {20, 20}, kGreen);
    device->EndFrame();
    const FrameImage f = Frame();
    ExpectColorNear(f.At(50, 60), kRed, kTol, "inside the clip");
    ExpectColorNear(f.At(98, 60), kRed, kTol, "inside the clip edge");
    ExpectColorNear(f.At(102, 60), kBlue, kTol, "outside the clip");
    ExpectColorNear(f.At(150, 30), kBlue, kTol, "empty clip");
    ExpectColorNear(f.At(190, 110), kGreen, kTol, "clip cleared");
}

TEST_F(SdlRenderDeviceTest, ClippedPolygonInATiltedTube) {
    // The liquid: a tilted tube interior clipped by a level surface, drawn as a fan.
    std::array<Vec2, 4> tube{Vec2{-20, -50}, Vec2{20, -50}, Vec2{20, 50}, Vec2{-20, 50}};
    // The tube is turned about its own centre at the origin first and moved to (100, 60) after
    // that. In the other order the rotation would swing it around the frame's corner.
    TransformPoints(tube, Affine2::Translation({100, 60}) * Affine2::Rotation(DegreesToRadians(30)));
    // Cutting a convex shape with one line adds at most one corner, so four corners become five at
    // most and eight places are enough.
    PolygonBuffer<8> liquid;
    liquid.count =
        ClipByHalfPlane(tube, {0, 70}, {0, 1}, liquid.Storage());  // keep y >= 70 (below on screen)
    ASSERT_GE(liquid.count, 3u);
    std::array<Vertex, 8> v{};
    for (size_t i = 0; i < liquid.count; ++i)
        v[i] = {liquid.points[i], kRed, {}};
    // A convex polygon of n corners makes n - 2 triangles, so the eight corners that fit need 6 *
    // 3 = 18 indices. Only the first n of them are filled, and only those are passed on.
    std::array<int, 18> idx{};
    const size_t n = TriangulateConvex(liquid.count, 0, idx);
    device->BeginFrame(kBlue);
    device->DrawGeometry(nullptr, std::span(v).first(liquid.count), std::span(idx).first(n));
    device->EndFrame();
    const FrameImage f = Frame();
    ExpectColorNear(f.At(100, 90), kRed, kTol, "liquid");
    // This point is inside the tube but four pixels above the surface at y = 70, so it is blue
    // only because of the cut.
    ExpectColorNear(f.At(100, 66), kBlue, kTol, "above the surface");
    ExpectColorNear(f.At(140, 105), kBlue, kTol, "outside the tube");
}

TEST_F(SdlRenderDeviceTest, BadGeometryIsRefusedAndReportedOnce) {
    CapturedLog log;
    const std::array<Vertex, 3> v{Vertex{{0, 0}, kRed, {}}, Vertex{{50, 0}, kRed, {}},
                                  Vertex{{0, 50}, kRed, {}}};
    // Index 7 points past the three vertices. The whole draw is refused, and the frame must still
    // end normally.
    const std::array<int, 3> outOfRange{0, 1, 7};
    device->BeginFrame(kBlue);
    device->DrawGeometry(nullptr, v, outOfRange);
    device->DrawGeometry(nullptr, v, outOfRange);
    device->EndFrame();
    EXPECT_EQ(log.lines.size(), 1u);
    // The point (5, 5) lies within the triangle that the three vertices span, so it would be red
    // if they had been drawn.
    ExpectColorNear(Frame().At(5, 5), kBlue, kTol, "nothing drawn");
}

TEST_F(SdlRenderDeviceTest, SavesThePngOfTheLastFrame) {
    device->BeginFrame(kBlue);
    DrawQuad(*device, nullptr, {40, 30}, {40, 40}, kRed);
    device->EndFrame();
    const auto path = data.Path() / "frame.png";
    ASSERT_TRUE(device->SavePng(path));
    SurfacePtr loaded(IMG_Load(path.c_str()));
    ASSERT_TRUE(loaded);
    // SDL_PIXELFORMAT_RGBA32 stores red, green, blue and alpha in that order in memory on any byte
    // order, so indices 0, 2 and 3 below are red, blue and alpha.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    EXPECT_EQ(rgba->w, 200);
    EXPECT_EQ(rgba->h, 120);
    const auto* px = static_cast<const uint8_t*>(rgba->pixels);
    // Rows are stepped by the pitch, which may be larger than the width times four.
    auto at = [&](int x, int y) { return px + y * rgba->pitch + x * 4; };
    EXPECT_EQ(at(40, 30)[0], 255);
    EXPECT_EQ(at(40, 30)[2], 0);
    EXPECT_EQ(at(150, 100)[2], 255);
    EXPECT_EQ(at(150, 100)[3], 255);

    // The log is captured from here on, so it holds only what the failing save writes.
    CapturedLog log;
    EXPECT_FALSE(device->SavePng(data.Path() / "no" / "such" / "folder" / "frame.png"));
    EXPECT_TRUE(!log.With("cannot write").empty());
}

TEST_F(SdlRenderDeviceTest, TextIsCachedPerRequest) {
    TextRequest a;
    a.text = "Level 12";
    const Texture* t = device->Text(a);
    ASSERT_TRUE(t);
    EXPECT_EQ(device->Text(a), t);
    TextRequest b = a;
    b.outlinePixels = 2;
    EXPECT_NE(device->Text(b), t);
    TextRequest c = b;
    c.outlineColor = kRed;
    // The two requests differ in the outline colour alone, so that colour has to be part of the
    // cache key. ReleaseUnused is not called in this test, so the textures exist side by side and
    // different addresses mean different entries.
    EXPECT_NE(device->Text(c), device->Text(b));
    TextRequest empty;
    EXPECT_EQ(device->Text(empty), nullptr);
}

TEST_F(SdlRenderDeviceTest, TextWrapsWithinItsWidth) {
    TextRequest r;
    r.text = "Pour the liquid until every tube holds a single colour";
    r.pixelSize = 24;
    // The height of this unwrapped text serves as the measure of one line for the checks below.
    const Texture* one = device->Text(r);
    ASSERT_TRUE(one);
    r.wrapWidth = 180;
    const Texture* wrapped = device->Text(r);
    ASSERT_TRUE(wrapped);
    EXPECT_LE(wrapped->Width(), 180);
    EXPECT_GE(wrapped->Height(), 3 * one->Height());

    // Chinese has no spaces to break at, so a line may end between characters. A wrap that looked
    // only for spaces could not keep this text within 200 pixels.
    r.text = "把相同颜色的液体倒进同一个试管里，直到每个试管只有一种颜色。";
    r.wrapWidth = 200;
    const Texture* cjk = device->Text(r);
    ASSERT_TRUE(cjk);
    EXPECT_LE(cjk->Width(), 200);
    EXPECT_GT(cjk->Width(), 150);  // character wrap fills the lines
    EXPECT_GE(cjk->Height(), 3 * one->Height());

    r.outlinePixels = 3;
    const Texture* outlined = device->Text(r);
    ASSERT_TRUE(outlined);
    // The outline is added outside the wrapped text, 3 pixels on each side, so the limit grows
    // from 200 to 206.
    EXPECT_LE(outlined->Width(), 200 + 2 * 3);
}

TEST_F(SdlRenderDeviceTest, TextAlignsLinesAndDrawsOutlines) {
    const Color bg = kBlue;
    auto drawText = [&](const TextRequest& r, Color tint) {
        const Texture* t = device->Text(r);
        EXPECT_TRUE(t);
        if (!t) return std::array<int, 2>{0, 0};
        device->BeginFrame(bg);
        const Vec2 size{static_cast<float>(t->Width()), static_cast<float>(t->Height())};
        // DrawQuad takes a centre, so half the size puts the texture's top left corner at (0, 0).
        // Texture and frame coordinates then agree, and the returned width and height can be used
        // on the frame directly.
        DrawQuad(*device, t, size / 2, size, tint);
        device->EndFrame();
        return std::array<int, 2>{t->Width(), t->Height()};
    };
    TextRequest r;
    r.text = "ii\nWWWWWW";
    r.pixelSize = 30;
    r.align = TextAlign::UpperLeft;
    auto [w, h] = drawText(r, Color::White());
    FrameImage f = Frame();
    // The text has two lines, so the upper half of its height holds only the short "ii".
    const auto leftShort = InkBounds(f, bg, 0, 0, w, h / 2);
    r.align = TextAlign::UpperRight;
    drawText(r, Color::White());
    f = Frame();
    const auto rightShort = InkBounds(f, bg, 0, 0, w, h / 2);
    // Ink must be ruled in first: with none found, the right bound would be -1 and the left-edge
    // check below would pass for an empty picture.
    ASSERT_GE(leftShort[0], 0);
    ASSERT_GE(rightShort[0], 0);
    EXPECT_LT(leftShort[2], w / 3);       // short line hugs the left edge...
    EXPECT_GT(rightShort[0], 2 * w / 3);  // ...or the right one
    ExpectColorNear(f.At(rightShort[0] + 1, (rightShort[1] + rightShort[3]) / 2), Color::White(), 0.35f,
                    "glyph");

    // An outlined red text holds red glyphs and a black outline; tinting is not needed.
    TextRequest o;
    o.text = "OK";
    o.pixelSize = 60;
    o.bold = true;
    o.outlinePixels = 4;
    o.color = kRed;
    o.outlineColor = Color::Black();
    auto [ow, oh] = drawText(o, Color::White());
    f = Frame();
    int red = 0, black = 0;
    for (int y = 0; y < oh; ++y) {
        for (int x = 0; x < ow; ++x) {
            const Color c = f.At(x, y);
            // Only nearly pure colours are counted, which leaves out blended edge pixels. The
            // background is blue, so it adds to neither count.
            if (c.r > 0.9f && c.g < 0.1f && c.b < 0.1f) ++red;
            if (c.r < 0.1f && c.g < 0.1f && c.b < 0.1f) ++black;
        }
    }
    EXPECT_GT(red, 200);
    EXPECT_GT(black, 200);
}

TEST_F(SdlRenderDeviceTest, BadTextRequestsAreRefused) {
    CapturedLog log;
    TextRequest r;
    r.text = "x";
    r.pixelSize = 0;
    EXPECT_EQ(device->Text(r), nullptr);
    EXPECT_EQ(device->Text(r), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);  // the refusal is cached too
    // The size is valid again, so the negative outline is the only cause left for a refusal.
    r.pixelSize = 20;
    r.outlinePixels = -1;
    EXPECT_EQ(device->Text(r), nullptr);
    EXPECT_TRUE(!log.With("outline").empty());
}

TEST(SdlTextRasterizer, ChineseAndJapaneseComeFromTheFallback) {
    SdlTextRasterizer text;
    TextRequest r;
    r.text = "关卡 Level にほんご";
    r.pixelSize = 28;
    const auto lines = text.Layout(r);
    ASSERT_EQ(lines.size(), 1u);
    int fallbackRuns = 0;
    for (const TextRun& run : lines[0].runs) {
        EXPECT_FALSE(run.utf8.empty());
        EXPECT_GT(run.width, 0);
        if (run.font == TextLayout::kFallbackFont) ++fallbackRuns;
    }
    EXPECT_EQ(fallbackRuns, 2);
    // A space belongs to the run before it: this run keeps its trailing space and does not start
    // with the one that precedes "Level" in the text.
    EXPECT_EQ(lines[0].runs[1].utf8, "Level ");

    // The glyphs are drawn, not the missing-glyph box: the two Chinese characters differ.
    TextRequest one = r, two = r;
    one.text = "关";
    two.text = "卡";
    SurfacePtr a = text.Render(one), b = text.Render(two);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->w, b->w);
    int differing = 0, ink = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* pa = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        const auto* pb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x) {
            // The top byte of the 32-bit pixel is taken as its opacity, and more than 128 counts
            // as ink. A pixel differs when it is ink in one character and not in the other.
            if ((pa[x] >> 24) > 128) ++ink;
            if (((pa[x] >> 24) > 128) != ((pb[x] >> 24) > 128)) ++differing;
        }
    }
    // Both counts are needed: the first rules out blank glyphs, the second rules out one and the
    // same box drawn for both characters.
    EXPECT_GT(ink, 30);
    EXPECT_GT(differing, 30);
}

TEST(SdlRenderDevice, WindowUnderTheDummyVideoDriver) {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    // Any other driver could open a real window on the machine, so the test is skipped unless the
    // dummy driver was chosen.
    if (!driver || std::string(driver) != "dummy") GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy";
    RenderDeviceOptions options;
    options.width = 160;
    options.height = 90;
    auto device = CreateSdlRenderDevice(options);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->OutputWidth(), 160);
    device->BeginFrame(kBlue);
    DrawQuad(*device, nullptr, {20, 20}, {20, 20}, kRed);
    device->EndFrame();
    const auto f = device->CaptureFrame();
    ASSERT_TRUE(f);
    ExpectColorNear(f->At(20, 20), kRed, kTol, "window frame");
    ExpectColorNear(f->At(100, 60), kBlue, kTol, "window frame");
    // Nothing is checked after this call; it only has to return under a driver that shows no
    // window.
    device->MinimizeWindow();
}

// A window's frame (SDL's surface without alpha) shows sprites as the offscreen one does: copied,
// tinted, faded, beside a translucent sprite.
TEST(SdlRenderDevice, AWindowShowsSpritesAsOffscreenDoes) {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (!driver || std::string(driver) != "dummy") GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy";
    RenderDataRoot data;
    RenderDeviceOptions options;
    options.width = 160;
    options.height = 90;
    auto window = CreateSdlRenderDevice(options);
    auto offscreen = test::HeadlessDevice(160, 90);
    ASSERT_TRUE(window && offscreen);
    std::vector<FrameImage> frames;
    // Both devices get the same draws in the same order, each with textures it made itself, so any
    // difference between the frames comes from the device.
    for (RenderDevice* device : {window.get(), offscreen.get()}) {
        const Texture* split = device->Sprite("test_split", 40, 20);
        const Texture* star = device->Sprite("test_star", 30, 30);
        ASSERT_TRUE(split && star);
        device->BeginFrame(kBlue);
        DrawQuad(*device, split, {40, 25}, {40, 20}, Color::White());
        DrawQuad(*device, split, {100, 25}, {40, 20}, Color{0.5f, 0.8f, 1, 1});
        DrawQuad(*device, split, {40, 65}, {40, 20}, Color{1, 1, 1, 0.5f});
        DrawQuad(*device, star, {100, 65}, {30, 30}, Color::White());
        device->EndFrame();
        const auto f = device->CaptureFrame();
        ASSERT_TRUE(f);
        frames.push_back(*f);
    }
    const FrameImage& a = frames[0];
    const FrameImage& b = frames[1];
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    int worst = 0;
    // Compares every channel of every pixel, alpha included, and keeps the largest difference. The
    // equal sizes asserted above make one index valid for both frames.
    for (size_t i = 0; i < a.rgba.size(); ++i)
        worst = std::max(worst, std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(b.rgba[i])));
    EXPECT_LE(worst, 2);  // SDL may round a blend in its own way per frame format
    // The plain copy is the very same pixels.
    for (int y = 15; y < 35; ++y)
        for (int x = 20; x < 60; ++x) {
            // The loops cover exactly the untinted sprite: centre (40, 25) and size 40 by 20 give
            // x 20 to 59 and y 15 to 34. Pixels are four bytes each, row after row, so (20, 15) at
            // width 160 starts at byte (15 * 160 + 20) * 4 = 9680.
            const size_t at = (static_cast<size_t>(y) * a.width + x) * 4;
            ASSERT_EQ(std::memcmp(&a.rgba[at], &b.rgba[at], 4), 0) << x << ", " << y;
        }
    window->MinimizeWindow();
}

TEST(SdlRenderDevice, ImpossibleOutputIsRefused) {
    CapturedLog log;
    // A width of zero gives a null device and a logged reason, even though the height is usable.
    EXPECT_EQ(test::HeadlessDevice(0, 1920), nullptr);
    EXPECT_TRUE(!log.With("output is not possible").empty());
}

TEST(SdlRenderDevice, TextWithoutFontsIsRefusedWithAReason) {
    TempDataRoot empty;  // no fonts folder
    CapturedLog log;
    // The device is created even without fonts; the lack of them shows only when a text is asked
    // for.
    auto device = test::HeadlessDevice(64, 64);
    ASSERT_TRUE(device);
    TextRequest r;
    r.text = "Level";
    EXPECT_EQ(device->Text(r), nullptr);
    // A different text, so the cached refusal of the first one cannot explain the silence. The
    // failure to open the font must itself be remembered for the log to hold a single line.
    r.text = "Next";
    EXPECT_EQ(device->Text(r), nullptr);
    EXPECT_EQ(log.With("cannot open font").size(), 1u);
}

// Upright quads take SDL's copy and fill paths; they must give the pixels the triangle path gives.
TEST_F(SdlRenderDeviceTest, UprightQuadsMatchTheTrianglePath) {
    const Texture* sprite = device->Sprite("test_split", 80, 40);
    ASSERT_TRUE(sprite);
    struct Case {
        const Texture* texture;
        Color tint;
    } cases[] = {
        {nullptr, Color(1, 0, 0, 0.5f)}, {sprite, Color::White()}, {sprite, Color(0.5f, 1, 1, 0.6f)}};
    for (const auto& c : cases) {
        device->BeginFrame(kBlue);
        DrawQuad(*device, c.texture, {100, 60}, {80, 40}, c.tint);  // the copy/fill path
        device->EndFrame();
        const FrameImage quad = Frame();

        // The same rectangle as four triangles around its centre: not an upright quad any more.
        const std::array<Vertex, 5> v{Vertex{{60, 40}, c.tint, {0, 0}}, Vertex{{140, 40}, c.tint, {1, 0}},
                                      Vertex{{140, 80}, c.tint, {1, 1}}, Vertex{{60, 80}, c.tint, {0, 1}},
                                      Vertex{{100, 60}, c.tint, {0.5f, 0.5f}}};
        // Each triangle joins two neighbouring corners to vertex 4, the centre. Its texture
        // coordinates (0.5, 0.5) are the mean of the corners', so the texture lies just as it does
        // on the plain quad.
        const std::array<int, 12> idx{0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4};
        device->BeginFrame(kBlue);
        device->DrawGeometry(c.texture, v, idx);
        device->EndFrame();
        const FrameImage triangles = Frame();
        // Sampling starts two pixels inside the rectangle, so differences in rounding along its
        // border are not compared.
        for (int y = 42; y < 78; y += 3)
            for (int x = 62; x < 138; x += 3)
                ExpectColorNear(quad.At(x, y), triangles.At(x, y), 3.0f / 255, "pixel inside the quad");
    }
}

// A sprite is rasterised at its rounded size and placed at fractions of a pixel. Within a pixel of
// its texture's size it is copied 1:1, so a partial frame's clip cut through it leaves the pixels
// inside the clip as the whole draw made them; well off that size it is stretched and may not be cut.
TEST_F(SdlRenderDeviceTest, SpritesNearTheirRasterSizeAreCopiedOneToOneWhateverTheClip) {
    // The raster size that the cases are measured against: the first three are within a pixel of
    // 38 by 86 in both directions, while the last is 9 wider and 14 taller.
    const Texture* tube = device->Sprite("test_tube", 38, 86);
    ASSERT_TRUE(tube);
    struct Case {
        Vec2 centre, size;
        bool clipChangesPixels;
    } cases[] = {
        {{70.3f, 60.6f}, {38.4f, 85.6f}, false},
        {{101.5f, 59.5f}, {37.5f, 86.5f}, false},
        {{130.9f, 61.2f}, {38.0f, 86.0f}, false},
        {{100.0f, 60.0f}, {47.0f, 100.0f}, true},  // coarse raster while it scales
    };
    const RectI clip{0, 58, 111, 40};  // cuts every case across and the first ones down the side
    // In the second case, centre 101.5 and width 37.5 give x 82.75 to 120.25, so the clip's right
    // edge at 111 runs through the sprite, as its top edge at 58 does.
    for (const Case& c : cases) {
        const Vec2 h = c.size * 0.5f;
        const std::array<Vertex, 4> v{Vertex{{c.centre.x - h.x, c.centre.y - h.y}, Color::White(), {0, 0}},
                                      Vertex{{c.centre.x + h.x, c.centre.y - h.y}, Color::White(), {1, 0}},
                                      Vertex{{c.centre.x + h.x, c.centre.y + h.y}, Color::White(), {1, 1}},
                                      Vertex{{c.centre.x - h.x, c.centre.y + h.y}, Color::White(), {0, 1}}};
        const std::array<int, 6> idx{0, 1, 2, 0, 2, 3};
        EXPECT_EQ(device->ClipChangesPixels(tube, v, idx), c.clipChangesPixels) << c.centre.x;
        // A true answer means that a clipped redraw may differ from the whole one, so there is
        // nothing to hold equal for that case.
        if (c.clipChangesPixels) continue;
        device->BeginFrame(kBlue);
        device->DrawGeometry(tube, v, idx);
        device->EndFrame();
        const FrameImage whole = Frame();
        device->BeginFrame(kBlue);
        device->SetClip(clip);
        device->DrawGeometry(tube, v, idx);
        device->EndFrame();
        const FrameImage cut = Frame();
        int differing = 0;
        // Only pixels inside the clip are compared, and byte for byte. Outside it the second frame
        // keeps its blue where the first may show the sprite.
        for (int y = clip.y; y < clip.y + clip.h; ++y)
            for (int x = clip.x; x < clip.x + clip.w; ++x) {
                const size_t at = (static_cast<size_t>(y) * whole.width + x) * 4;
                differing += std::memcmp(&whole.rgba[at], &cut.rgba[at], 4) != 0;
            }
        EXPECT_EQ(differing, 0) << "pixels inside the clip, sprite at x " << c.centre.x;
    }
}

// A turned sprite a thousand pixels across with a large texture (the complete screen's light) is
// beyond what SDL's software triangles compute in an int: drawn as it is, it reads far outside the
// texture, leaving stray pixels or crashing. Opaque and blended, it must cover its square evenly.
TEST(SdlRenderDevice, LargeTurnedSpritesDrawWhole) {
    RenderDataRoot data;
    auto device = test::HeadlessDevice(1000, 1000);
    ASSERT_TRUE(device);
    const Texture* white = device->Sprite("test_white", 800, 800);
    ASSERT_TRUE(white);
    const Vec2 centre{500, 500};
    // Half the side of the square. Its corners are about 594 pixels from the centre and at these
    // angles reach past the 1000 pixel frame, so the draw is also cut by the frame's edges.
    const float half = 420;
    for (const float alpha : {1.0f, 0.5f}) {
        for (const float angle : {0.3f, 0.5f, 1.1f}) {
            const Color tint = Color::White().WithAlpha(alpha);
            const float c = std::cos(angle), s = std::sin(angle);
            std::array<Vertex, 4> v{};
            const std::array<Vec2, 4> corner{Vec2{-half, -half}, Vec2{half, -half}, Vec2{half, half},
                                             Vec2{-half, half}};
            const std::array<Vec2, 4> uv{Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}};
            for (size_t i = 0; i < 4; ++i)
                v[i] = Vertex{{centre.x + c * corner[i].x - s * corner[i].y,
                               centre.y + s * corner[i].x + c * corner[i].y},
                              tint,
                              uv[i]};
            const std::array<int, 6> idx{0, 1, 2, 0, 2, 3};
            device->BeginFrame(Color::Black());
            device->DrawGeometry(white, v, idx);
            device->EndFrame();
            auto f = device->CaptureFrame();
            ASSERT_TRUE(f);
            // White at this alpha over black gives the alpha itself in each colour channel, for
            // example 0.5, 0.5, 0.5.
            const Color expected{alpha, alpha, alpha, 1};
            int wrong = 0;
            for (int y = 0; y < 1000; y += 2)
                for (int x = 0; x < 1000; x += 2) {
                    const float dx = static_cast<float>(x) + 0.5f - centre.x,
                                dy = static_cast<float>(y) + 0.5f - centre.y;
                    // A square contains the circle whose radius is half its side, however it is
                    // turned, so one test serves every angle. The 3 pixels taken off keep clear of
                    // the edges.
                    if (dx * dx + dy * dy > (half - 3) * (half - 3)) continue;  // inside the turned square
                    const Color p = f->At(x, y);
                    if (std::fabs(p.r - expected.r) + std::fabs(p.g - expected.g) +
                            std::fabs(p.b - expected.b) >
                        0.05f)
                        ++wrong;
                }
            EXPECT_EQ(wrong, 0) << "alpha " << alpha << ", angle " << angle;
        }
    }
}

// A partial frame clears its rectangles lazily: where an opaque 1:1 copy covers one first it needs
// no clearing, but every pixel of a rectangle no such copy covers must show the clear colour (and
// what is drawn over it), whatever the order of the draws; pixels outside stay as they were.
TEST_F(SdlRenderDeviceTest, APartialFrameClearsWhatNoOpaqueCopyCovers) {
    const Texture* white = device->Sprite("test_white", 40, 40);
    ASSERT_TRUE(white);
    const Color clear{0, 1, 0, 1};
    // The rectangles cover x 10 to 70, y 10 to 60 and x 120 to 170, y 20 to 80, with a gap between
    // them that must keep its old content.
    const std::array<RectI, 2> regions{RectI{10, 10, 60, 50}, RectI{120, 20, 50, 60}};
    struct Case {
        const char* what;
        bool copyFirst;    // the opaque sprite, clipped to the first rectangle, before the fill
        bool blendedFill;  // a half-transparent red over the second rectangle
    } cases[] = {{"nothing drawn", false, false},
                 {"an opaque copy over part of a rectangle", true, false},
                 {"a blended fill", false, true},
                 {"both", true, true}};
    for (const Case& c : cases) {
        // A full blue frame comes first, because a partial frame keeps what lies outside its
        // rectangles. Blue inside a rectangle would then show that its clearing was missed.
        device->BeginFrame(kBlue);
        device->EndFrame();
        device->BeginPartialFrame(clear, regions);
        if (c.copyFirst) {
            device->SetClip(regions[0]);
            DrawQuad(*device, white, {40, 30}, {40, 40}, Color::White());  // covers (20..60, 10..50)
        }
        if (c.blendedFill) {
            device->SetClip(regions[1]);
            // This fill covers the second rectangle exactly, but being translucent it cannot
            // replace the clearing. Half red over the green clear colour gives (0.5, 0.5, 0); over
            // the old blue it would give (0.5, 0, 0.5).
            DrawQuad(*device, nullptr, {145, 50}, {50, 60}, Color(1, 0, 0, 0.5f));
        }
        device->SetClip(std::nullopt);
        device->EndFrame();
        const FrameImage f = Frame();
        SCOPED_TRACE(c.what);
        ExpectColorNear(f.At(5, 5), kBlue, kTol, "outside the rectangles");
        ExpectColorNear(f.At(100, 50), kBlue, kTol, "between them");
        // The copy covers only x 20 to 60 and y 10 to 50 of the first rectangle, so this point to
        // its left and the next one below it must be cleared even when the copy is drawn.
        ExpectColorNear(f.At(12, 40), clear, kTol, "first rectangle, beside the copy");
        ExpectColorNear(f.At(40, 55), clear, kTol, "first rectangle, below the copy");
        ExpectColorNear(f.At(40, 30), c.copyFirst ? Color::White() : clear, kTol,
                        "first rectangle, under the copy");
        ExpectColorNear(f.At(145, 50), c.blendedFill ? Color(0.5f, 0.5f, 0, 1) : clear, kTol,
                        "second rectangle");
    }
}
