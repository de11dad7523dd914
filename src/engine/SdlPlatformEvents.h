#pragma once
// SDL events for the app: mouse and touch become pointer input (the primary finger only; the
// mouse events SDL makes up from touches are ignored), Escape and the Android back key are the
// back key, text input and editing keys go to the focused input field, and the window's
// visibility pauses and resumes the app. Closing the window asks the app to close.
#include <SDL.h>

#include "engine/App.h"

namespace flasko {

class SdlPlatformEvents : public PlatformEvents {
public:
    SdlPlatformEvents();
    ~SdlPlatformEvents() override;
    void Poll() override;
    void SetTextInput(bool on) override;
    void WaitFor(double seconds) override;

private:
    bool _ownsEvents = false;
    Uint32 _wakeEvent = 0;  // pushed when the main-thread queue gets a post
};

}  // namespace flasko
