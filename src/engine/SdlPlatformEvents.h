#pragma once
// SDL events for the app: mouse and touch become pointer input (the primary finger only; the
// mouse events SDL makes up from touches are ignored), Escape and the Android back key are the
// back key, text input and editing keys go to the focused input field, and the window's
// visibility pauses and resumes the app. Closing the window asks the app to close. Letters,
// digits, Space and Enter become key presses; F11 switches the window to full screen and back.
#include <optional>

#include "engine/App.h"
#include "engine/WindowPlacement.h"

namespace flasko {

class SdlPlatformEvents : public PlatformEvents {
public:
    SdlPlatformEvents();
    ~SdlPlatformEvents() override;
    void Poll() override;
    void SetTextInput(bool on) override;

    // The window's place and size the last time it was not full screen, and whether it is full
    // screen now: what the next run opens with. Nullopt until the window has been seen.
    const std::optional<WindowGeometry>& Geometry() const { return _geometry; }

private:
    void Track(unsigned windowId);
    void ToggleFullscreen(unsigned windowId);

    bool _ownsEvents = false;
    std::optional<WindowGeometry> _geometry;
};

}  // namespace flasko
