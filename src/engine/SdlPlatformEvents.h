#pragma once
// SDL events for the app: mouse and touch become pointer input (the primary finger only; the
// mouse events SDL makes up from touches are ignored), Escape and the Android back key are the
// back key, text input and editing keys go to the focused input field, and the window's
// visibility pauses and resumes the app. Closing the window asks the app to close. Letters,
// digits, Space and Enter become key presses; F11 switches the window to full screen and back.
#include <SDL.h>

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
    void WaitFor(double seconds) override;

    // The window's place and size (before it went full screen, when it is), and whether it is
    // full screen: what the next run opens with. Nullopt until the window has been seen.
    std::optional<WindowGeometry> Geometry() const;

private:
    void Seen(unsigned windowId);
    void ToggleFullscreen(unsigned windowId);

    bool _ownsEvents = false;
    Uint32 _wakeEvent = 0;  // pushed when the main-thread queue gets a post
    unsigned _windowId = 0;
    std::optional<WindowGeometry> _windowed;  // taken as the window went full screen
};

}  // namespace flasko
