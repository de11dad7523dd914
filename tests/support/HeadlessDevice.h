#pragma once
// The offscreen SDL render device the drawing tests use (no window; SDL's dummy video driver is
// enough), and the app drawing on one.
#include <gtest/gtest.h>

#include <memory>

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

}  // namespace flasko::test
