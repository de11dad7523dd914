/*
 * Lets a benchmark run the engine's frame step with the cost of real drawing left out. Sprite and
 * text requests both get the one member texture, so nothing is loaded or rasterised, and geometry
 * ends in a running total that the benchmark can read through a pointer it kept before handing the
 * device over.
 */
#pragma once
// A render device that accepts everything and draws nothing: a frame's own work without the
// pixels. It counts the vertices it was given.
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "engine/RenderDevice.h"

namespace flasko::bench {

class NullDevice : public RenderDevice {
public:
    struct Tex : Texture {
        int height = 32;
        int Width() const override { return 64; }
        int Height() const override { return height; }
    };
    explicit NullDevice(int textureHeight = 32) { tex.height = textureHeight; }
    int OutputWidth() const override { return 1080; }
    int OutputHeight() const override { return 1920; }
    void BeginFrame(Color) override {}
    void EndFrame() override {}
    bool SavePng(const std::filesystem::path&) override { return false; }
    std::optional<FrameImage> CaptureFrame() override { return std::nullopt; }
    const Texture* Sprite(std::string_view, int, int) override { return &tex; }
    std::optional<Vec2> SpriteSize(std::string_view) override { return Vec2{64, 64}; }
    const Texture* Text(const TextRequest&) override { return &tex; }
    void DrawGeometry(const Texture*, std::span<const Vertex> v, std::span<const int>) override {
        // Never reset, so a per-frame figure needs the difference between two readings.
        vertices += static_cast<long long>(v.size());
    }
    void SetClip(std::optional<RectI>) override {}
    void ReleaseUnused() override {}
    void MinimizeWindow() override {}
    // Handed out by address, so those pointers last only as long as the device.
    Tex tex;
    long long vertices = 0;
};

}  // namespace flasko::bench
