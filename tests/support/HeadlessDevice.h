#pragma once
// The offscreen SDL render device the drawing tests use (no window; SDL's dummy video driver is
// enough), the app drawing on one, and a picture of the app's next frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/App.h"
#include "engine/RenderDevice.h"

namespace flasko::test {

inline std::unique_ptr<RenderDevice> HeadlessDevice(int width = 1080, int height = 1920) {
    RenderDeviceOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    return CreateSdlRenderDevice(options);
}

// The app draws on a fresh headless device; a test that cannot render fails here.
inline void InitHeadlessApp(int width = 1080, int height = 1920) {
    std::unique_ptr<RenderDevice> device = HeadlessDevice(width, height);
    ASSERT_NE(device, nullptr) << "no offscreen renderer";
    App::Instance().Init(std::move(device), nullptr);
}

// Draws one more frame of `step` seconds and writes it to `path` (PNG); a failure when it cannot.
inline bool Screenshot(const std::string& path, float step = 1.0f / 60.0f) {
    bool ok = false;
    App::Instance().RequestScreenshot(path, [&](bool done) { ok = done; });
    App::Instance().RequestRedraw();
    App::Instance().Step(step);
    EXPECT_TRUE(ok) << path;
    return ok;
}

}  // namespace flasko::test
