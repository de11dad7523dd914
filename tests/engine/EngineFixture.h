/*
 * Stands in for the renderer so that tests can check drawing as plain data, without a window or
 * real images. Textures are made on first request and kept in a map, and DrawGeometry copies its
 * input together with the clip then in force, so a recorded draw stays valid after the caller's
 * buffers are gone. BeginFrame empties the draws but leaves the request logs, which grow until the
 * device is destroyed. Tests steer the answers through naturalSizes, missing and savePngWorks. The
 * fixture resets shared engine state around the test body, so a derived SetUp should call this one
 * first.
 */
#pragma once
// Shared test support: a render device that records what it is asked to draw, and a fixture that
// leaves the engine singletons clean before and after each test.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Canvas.h"
#include "engine/GameClock.h"
#include "engine/Input.h"
#include "engine/PanelManager.h"
#include "engine/RenderDevice.h"
#include "engine/ResourceLoader.h"
#include "engine/SceneManager.h"

namespace flasko::test {

// Carries the name it was requested under, which is how a recorded draw can say what it showed
// without any pixels.
class FakeTexture : public Texture {
public:
    FakeTexture(std::string textureName, int width, int height)
        : name(std::move(textureName)), w(width), h(height) {}
    int Width() const override { return w; }
    int Height() const override { return h; }
    std::string name;
    int w, h;
};

class RecordingDevice : public RenderDevice {
public:
    struct Draw {
        std::string texture;  // "" for flat colour
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        std::optional<RectI> clip;
        // Smallest x and smallest y taken separately, so the result need not be a vertex. The draw
        // must hold at least one vertex, since front() on an empty vector is undefined.
        Vec2 Min() const {
            Vec2 m = vertices.front().position;
            for (const auto& v : vertices)
                m = {std::min(m.x, v.position.x), std::min(m.y, v.position.y)};
            return m;
        }
        Vec2 Max() const {
            Vec2 m = vertices.front().position;
            for (const auto& v : vertices)
                m = {std::max(m.x, v.position.x), std::max(m.y, v.position.y)};
            return m;
        }
    };

    RecordingDevice(int w = 1080, int h = 1920) : width(w), height(h) {}
    int OutputWidth() const override { return width; }
    int OutputHeight() const override { return height; }
    // The colour is ignored. The clip is not reset here, so one left set by the previous frame
    // also marks the draws of the next.
    void BeginFrame(Color) override {
        draws.clear();
        ++frames;
    }
    void EndFrame() override {}
    bool SavePng(const std::filesystem::path& path) override {
        saved.push_back(path);
        return savePngWorks;
    }
    std::optional<FrameImage> CaptureFrame() override { return std::nullopt; }
    const Texture* Sprite(std::string_view name, int w, int h) override {
        // Checked before logging, so a name listed as missing returns null and leaves no entry in
        // spriteRequests.
        if (missing.count(std::string(name))) return nullptr;
        spriteRequests.push_back({std::string(name), w, h});
        // The size is part of the key, so one sprite asked for at two sizes gives two textures.
        // Repeating a request returns the same pointer, because the map owns the texture through a
        // unique_ptr.
        auto& t = textures[std::string(name) + "@" + std::to_string(w) + "x" + std::to_string(h)];
        if (!t) t = std::make_unique<FakeTexture>(std::string(name), w, h);
        return t.get();
    }
    std::optional<Vec2> SpriteSize(std::string_view name) override {
        auto it = naturalSizes.find(std::string(name));
        if (it == naturalSizes.end()) return std::nullopt;
        return it->second;
    }
    // Sizes follow from the request alone, so layouts are predictable: four characters at pixel
    // size 20 with outline 2 give 4 * 20 / 2 + 4 = 44 wide and 20 + 4 = 24 high. Empty text
    // returns null and is not logged.
    const Texture* Text(const TextRequest& r) override {
        if (r.text.empty()) return nullptr;
        textRequests.push_back(r);
        // 0.5 px per character per font pixel wide, one line high; an outline adds its width around.
        const int w = static_cast<int>(r.text.size()) * r.pixelSize / 2 + 2 * r.outlinePixels;
        const int h = r.pixelSize + 2 * r.outlinePixels;
        auto& t =
            textures["text:" + r.text + std::to_string(r.pixelSize) + "o" + std::to_string(r.outlinePixels)];
        if (!t) t = std::make_unique<FakeTexture>("text:" + r.text, w, h);
        return t.get();
    }
    void DrawGeometry(const Texture* texture, std::span<const Vertex> v, std::span<const int> i) override {
        Draw d;
        // The cast is unchecked, so a texture passed here must have come from this device.
        d.texture = texture ? static_cast<const FakeTexture*>(texture)->name : "";
        d.vertices.assign(v.begin(), v.end());
        d.indices.assign(i.begin(), i.end());
        d.clip = clip;
        draws.push_back(std::move(d));
    }
    void SetClip(std::optional<RectI> c) override { clip = c; }
    void ReleaseUnused() override {}
    void MinimizeWindow() override {}

    struct SpriteRequest {
        std::string name;
        int w, h;
    };
    int width, height;
    int frames = 0;
    bool savePngWorks = true;
    std::vector<Draw> draws;
    std::vector<SpriteRequest> spriteRequests;
    std::vector<TextRequest> textRequests;
    std::vector<std::filesystem::path> saved;
    std::map<std::string, Vec2> naturalSizes;
    std::set<std::string> missing;
    std::optional<RectI> clip;
    std::map<std::string, std::unique_ptr<FakeTexture>> textures;
};

// Puts the canvas back to 1080 x 1920, which is also the default size of RecordingDevice, so tests
// that set no size of their own agree with it.
inline void ResetEngine() {
    App::Instance().Shutdown();
    PanelManager::Instance();  // keeps the input's dialog rule installed
    SceneManager::Instance().Reset();
    Input::Instance().Reset();
    ResourceLoader::Instance().Clear();
    GameClock::Reset();
    Canvas::Instance().SetLetterbox(false);
    Canvas::Instance().SetMatch(CanvasMatch::Height);
    Canvas::Instance().SetReferenceResolution(Canvas::kReferenceSize);
    Canvas::Instance().SetScreenSize(1080, 1920);
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEngine(); }
    void TearDown() override { ResetEngine(); }
    Node& CanvasRoot() { return Canvas::Instance().Root(); }
};

// Approximate comparisons for transforms.
inline void ExpectNear(Vec2 actual, Vec2 expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
}
inline void ExpectNear(Vec3 actual, Vec3 expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

}  // namespace flasko::test
