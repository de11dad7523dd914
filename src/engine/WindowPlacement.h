#pragma once
// Where the game's window opens: where the player left it, when that still lies on a display,
// else a 9:16 window as tall as most of the primary display's usable area. The geometry is kept
// in a small JSON file of the profile between runs.
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/RenderDevice.h"

namespace flasko {

struct WindowGeometry {
    int x = 0, y = 0;           // the window's top-left on the desktop
    int width = 0, height = 0;  // window units (points on a high-density display)
    bool fullscreen = false;
    bool operator==(const WindowGeometry&) const = default;
};

class WindowPlacement {
public:
    static constexpr int kMinWidth = 270;
    static constexpr int kMinHeight = 480;

    // The geometry to open with on these displays' usable areas (the first is the primary one).
    static WindowGeometry Choose(const std::optional<WindowGeometry>& saved,
                                 const std::vector<RectI>& displays);
    // The same on the displays SDL reports (starts SDL's video to ask).
    static WindowGeometry ChooseForThisDesktop(const std::optional<WindowGeometry>& saved);

    // nullopt when the file is missing or not a geometry.
    static std::optional<WindowGeometry> Load(const std::filesystem::path& file);
    static bool Save(const std::filesystem::path& file, const WindowGeometry& geometry);
};

}  // namespace flasko
