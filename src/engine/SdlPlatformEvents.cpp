#include "engine/SdlPlatformEvents.h"

#include <SDL.h>

#include <algorithm>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

namespace flasko {

SdlPlatformEvents::SdlPlatformEvents() {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
        _ownsEvents = true;
    } else {
        Log::Error(std::string("SdlPlatformEvents: ") + SDL_GetError());
    }
    SDL_StopTextInput();  // SDL starts with text input on; only a focused field wants it
    _wakeEvent = SDL_RegisterEvents(1);
    if (_wakeEvent != static_cast<Uint32>(-1)) {
        const Uint32 type = _wakeEvent;
        MainThreadQueue::Instance().SetWakeAction([type] {
            SDL_Event e{};
            e.type = type;
            SDL_PushEvent(&e);  // safe from any thread
        });
    }
}

SdlPlatformEvents::~SdlPlatformEvents() {
    MainThreadQueue::Instance().SetWakeAction({});
    if (_ownsEvents) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void SdlPlatformEvents::WaitFor(double seconds) {
    if (MainThreadQueue::Instance().Pending() > 0) return;
    const int ms = static_cast<int>(std::clamp(seconds * 1000.0, 1.0, 60000.0));
    SDL_WaitEventTimeout(nullptr, ms);  // leaves the event for Poll
}

void SdlPlatformEvents::SetTextInput(bool on) {
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

namespace {

// Window coordinates to device pixels (they differ on high-density displays).
Vec2 ToDevicePixels(Uint32 windowId, int x, int y) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window) return {static_cast<float>(x), static_cast<float>(y)};
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    if (SDL_Renderer* r = SDL_GetRenderer(window)) {
        SDL_GetRendererOutputSize(r, &pw, &ph);
    } else {
        SDL_GetWindowSizeInPixels(window, &pw, &ph);
    }
    const float sx = ww > 0 && pw > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 && ph > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

Vec2 FingerPixels(const SDL_TouchFingerEvent& f) {
    SDL_Window* window = SDL_GetWindowFromID(f.windowID);
    if (!window) window = SDL_GetMouseFocus();
    int pw = 0, ph = 0;
    if (window) {
        if (SDL_Renderer* r = SDL_GetRenderer(window)) {
            SDL_GetRendererOutputSize(r, &pw, &ph);
        } else {
            SDL_GetWindowSizeInPixels(window, &pw, &ph);
        }
    }
    return {f.x * static_cast<float>(pw), f.y * static_cast<float>(ph)};
}

int FingerId(SDL_FingerID id) {
    return 1 + static_cast<int>(id & 0x3fffffff);
}

}  // namespace

void SdlPlatformEvents::Poll() {
    App& app = App::Instance();
    Input& input = Input::Instance();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                app.RequestClose();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                app.Pause();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                app.Resume();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        app.Pause();
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        app.Resume();
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        app.RequestClose();
                        break;
                    default:
                        app.RequestRedraw();
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                input.QueueScreenPointer(
                    e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                    ToDevicePixels(e.button.windowID, e.button.x, e.button.y), 0);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                input.QueueScreenPointer(PointerPhase::Move,
                                         ToDevicePixels(e.motion.windowID, e.motion.x, e.motion.y), 0);
                break;
            case SDL_FINGERDOWN:
                input.QueueScreenPointer(PointerPhase::Down, FingerPixels(e.tfinger),
                                         FingerId(e.tfinger.fingerId));
                break;
            case SDL_FINGERMOTION:
                input.QueueScreenPointer(PointerPhase::Move, FingerPixels(e.tfinger),
                                         FingerId(e.tfinger.fingerId));
                break;
            case SDL_FINGERUP:
                input.QueueScreenPointer(PointerPhase::Up, FingerPixels(e.tfinger),
                                         FingerId(e.tfinger.fingerId));
                break;
            case SDL_KEYDOWN:
                switch (e.key.keysym.sym) {
                    case SDLK_ESCAPE:
                    case SDLK_AC_BACK:
                        if (!e.key.repeat) input.QueueBack();
                        break;
                    case SDLK_BACKSPACE:
                        input.QueueKey(EditKey::Backspace);
                        break;
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER:
                        input.QueueKey(EditKey::Enter);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_TEXTINPUT:
                input.QueueText(e.text.text);
                break;
            default:
                break;
        }
    }
}

}  // namespace flasko
