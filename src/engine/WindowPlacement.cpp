/*
 * Picks the window's opening rectangle and keeps it in a JSON file. Load rejects a malformed or
 * out-of-range file with nullopt, which Choose treats like a first run. ChooseForThisDesktop
 * gathers the usable display areas from SDL and leaves the decision to Choose, which itself
 * touches neither SDL nor the disk.
 */
#include "engine/WindowPlacement.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Log.h"

namespace flasko {

namespace {

constexpr float kShareOfHeight = 0.85f;  // of the usable height, leaving room for the desktop's bars

// Whether at least `margin` of the window on each axis lies on the display.
bool Overlaps(const RectI& d, const WindowGeometry& g, int margin) {
    // The overlap is negative when the two lie apart, which also fails the margin. A window at x
    // 1900 on a display ending at 1920 overlaps by 20, too little for a margin of 48.
    const int w = std::min(d.x + d.w, g.x + g.width) - std::max(d.x, g.x);
    const int h = std::min(d.y + d.h, g.y + g.height) - std::max(d.y, g.y);
    return w >= margin && h >= margin;
}

}  // namespace

WindowGeometry WindowPlacement::Choose(const std::optional<WindowGeometry>& saved,
                                       const std::vector<RectI>& displays) {
    // With no displays the saved place can't be matched either, so the result is a centred window
    // on an assumed 1280 by 800 area.
    const RectI primary = displays.empty() ? RectI{0, 0, 1280, 800} : displays.front();
    if (saved && saved->width >= kMinWidth && saved->height >= kMinHeight) {
        // Kept when its title bar can still be reached on a display; shrunk to that display.
        for (const RectI& d : displays) {
            if (!Overlaps(d, *saved, 48)) continue;
            WindowGeometry g = *saved;
            // The size shrinks before the position is clamped; otherwise a window larger than the
            // display would give clamp an upper bound below its lower one.
            g.width = std::min(g.width, d.w);
            g.height = std::min(g.height, d.h);
            g.x = std::clamp(g.x, d.x, d.x + d.w - g.width);
            g.y = std::clamp(g.y, d.y, d.y + d.h - g.height);
            return g;
        }
    }
    int height = std::max(kMinHeight, static_cast<int>(static_cast<float>(primary.h) * kShareOfHeight));
    // A usable height of 1080 gives 918, and integer division makes the width 516.
    int width = height * 9 / 16;
    // Narrow displays are sized from the width instead: 400 by 1000 first gives 478 by 850, over
    // the limit of 360, so the window becomes 360 by 640.
    if (width > primary.w * 9 / 10) {
        width = std::max(kMinWidth, primary.w * 9 / 10);
        height = width * 16 / 9;
    }
    WindowGeometry g;
    g.width = width;
    g.height = height;
    g.x = primary.x + (primary.w - width) / 2;
    g.y = primary.y + (primary.h - height) / 2;
    return g;
}

WindowGeometry WindowPlacement::ChooseForThisDesktop(const std::optional<WindowGeometry>& saved) {
    std::vector<RectI> displays;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        const int n = SDL_GetNumVideoDisplays();
        for (int i = 0; i < n; ++i) {
            SDL_Rect r{};
            if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0)
                displays.push_back({r.x, r.y, r.w, r.h});
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    return Choose(saved, displays);
}

std::optional<WindowGeometry> WindowPlacement::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // The false turns off exceptions: bad JSON yields a discarded value, which fails the object
    // test below.
    const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (!j.is_object()) return std::nullopt;
    for (const char* key : {"x", "y", "width", "height"}) {
        if (!j.contains(key) || !j[key].is_number_integer()) return std::nullopt;
    }
    WindowGeometry g;
    g.x = j["x"].get<int>();
    g.y = j["y"].get<int>();
    g.width = j["width"].get<int>();
    g.height = j["height"].get<int>();
    g.fullscreen = j.contains("fullscreen") && j["fullscreen"].is_boolean() && j["fullscreen"].get<bool>();
    if (g.width < kMinWidth || g.height < kMinHeight || g.width > 16384 || g.height > 16384)
        return std::nullopt;
    return g;
}

bool WindowPlacement::Save(const std::filesystem::path& file, const WindowGeometry& g) {
    const nlohmann::json j = {
        {"x", g.x}, {"y", g.y}, {"width", g.width}, {"height", g.height}, {"fullscreen", g.fullscreen}};
    // Written beside the target and renamed over it, so a failed write leaves the previous
    // geometry in place. The inner block closes the stream before the rename.
    const std::filesystem::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!(out << j.dump(2) << '\n')) {
            Log::Warning("Window: cannot write " + temp.string());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) Log::Warning("Window: cannot keep " + file.string() + ": " + ec.message());
    return !ec;
}

}  // namespace flasko
