/*
 * Carries SDL's events into App and Input, and lets the main loop sleep until there is something
 * to do. Poll drains the queue each time it is called; WaitFor blocks until an event arrives or
 * the time is up, and work posted to MainThreadQueue ends that sleep through an event of its own.
 * The window named by show, restore, maximise or F11 events is remembered, so that Geometry can
 * report its placement, including the windowed size behind a full screen.
 */
#include "engine/SdlPlatformEvents.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

namespace flasko {

SdlPlatformEvents::SdlPlatformEvents() {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
        // SDL counts the inits of a subsystem, so the destructor may quit it only if this one
        // succeeded.
        _ownsEvents = true;
    } else {
        Log::Error(std::string("SdlPlatformEvents: ") + SDL_GetError());
    }
    SDL_StopTextInput();  // SDL starts with text input on; only a focused field wants it
    _wakeEvent = SDL_RegisterEvents(1);
    // SDL returns this value when it has no event numbers left; the queue then gets no wake
    // action.
    if (_wakeEvent != static_cast<Uint32>(-1)) {
        // Copied so that the lambda does not reach into this object from another thread.
        const Uint32 type = _wakeEvent;
        MainThreadQueue::Instance().SetWakeAction([type] {
            SDL_Event e{};
            e.type = type;
            SDL_PushEvent(&e);  // safe from any thread
        });
    }
}

SdlPlatformEvents::~SdlPlatformEvents() {
    // Cleared first, so that no later wake pushes into an event system that has been shut down.
    MainThreadQueue::Instance().SetWakeAction({});
    if (_ownsEvents) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void SdlPlatformEvents::WaitFor(double seconds) {
    // Work is already queued, so there is no sleep. A wake event pushed just after this check is
    // in SDL's queue, and the wait below returns at once.
    if (MainThreadQueue::Instance().Pending() > 0) return;
    // Clamped before the cast, because an infinite time, as Scheduler::SecondsUntilDue can return,
    // does not fit an int. 0.25 s gives 250 ms, 0 gives 1 ms and infinity gives a minute.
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
    // An event may name no window or one already closed; its coordinates then pass unchanged.
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window) return {static_cast<float>(x), static_cast<float>(y)};
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    if (SDL_Renderer* r = SDL_GetRenderer(window)) {
        SDL_GetRendererOutputSize(r, &pw, &ph);
    } else {
        SDL_GetWindowSizeInPixels(window, &pw, &ph);
    }
    // An 800 wide window with 1600 pixels gives 2, so x = 100 becomes 200. A size of 0 falls back
    // to 1, which avoids a division by zero.
    const float sx = ww > 0 && pw > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 && ph > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

Vec2 FingerPixels(const SDL_TouchFingerEvent& f) {
    SDL_Window* window = SDL_GetWindowFromID(f.windowID);
    // Touch events may come without a window; the one under the mouse stands in.
    if (!window) window = SDL_GetMouseFocus();
    int pw = 0, ph = 0;
    if (window) {
        if (SDL_Renderer* r = SDL_GetRenderer(window)) {
            SDL_GetRendererOutputSize(r, &pw, &ph);
        } else {
            SDL_GetWindowSizeInPixels(window, &pw, &ph);
        }
    }
    // SDL gives finger positions as fractions of the window, so 0.5 on a width of 1080 pixels is
    // 540. No window coordinates are involved, unlike for the mouse.
    return {f.x * static_cast<float>(pw), f.y * static_cast<float>(ph)};
}

// The keys the game binds; nullopt for the others.
std::optional<KeyPress> ToKeyPress(const SDL_Keysym& k) {
    KeyPress press;
    press.shift = (k.mod & KMOD_SHIFT) != 0;
    press.ctrl = (k.mod & KMOD_CTRL) != 0;
    const SDL_Keycode c = k.sym;
    if (c >= SDLK_a && c <= SDLK_z) {
        press.key = KeyPress::Key::Letter;
        // SDL's key codes for letters run in order, and shift does not change them: shift+Z gives
        // 'z' with the shift flag set.
        press.symbol = static_cast<char>('a' + (c - SDLK_a));
    } else if (c >= SDLK_0 && c <= SDLK_9) {
        press.key = KeyPress::Key::Digit;
        press.symbol = static_cast<char>('0' + (c - SDLK_0));
    } else if (c >= SDLK_KP_1 && c <= SDLK_KP_9) {
        press.key = KeyPress::Key::Digit;
        press.symbol = static_cast<char>('1' + (c - SDLK_KP_1));
    } else if (c == SDLK_KP_0) {
        press.key = KeyPress::Key::Digit;
        press.symbol = '0';
    } else if (c == SDLK_SPACE) {
        press.key = KeyPress::Key::Space;
    } else if (c == SDLK_RETURN || c == SDLK_KP_ENTER) {
        press.key = KeyPress::Key::Enter;
    } else {
        return std::nullopt;
    }
    return press;
}

int FingerId(SDL_FingerID id) {
    // The low 30 bits plus 1 give 1 to 2^30, which fits an int and leaves pointer 0 to the mouse.
    return 1 + static_cast<int>(id & 0x3fffffff);
}

}  // namespace

namespace {

// The position is the frame's (as a new window is placed), the size the drawing area's.
WindowGeometry Current(SDL_Window* window) {
    WindowGeometry g;
    SDL_GetWindowPosition(window, &g.x, &g.y);
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) == 0) {
        // SDL reports the corner of the drawing area. With borders of 8 and 31, a position of 108,
        // 131 becomes 100, 100. Where the borders are not known, the position stays as reported.
        g.x -= left;
        g.y -= top;
    }
    SDL_GetWindowSize(window, &g.width, &g.height);
    // SDL's desktop full screen includes this bit, so both kinds of full screen match.
    g.fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    return g;
}

}  // namespace

// Does its work once per window: repeated events for the same id return at once, and an id SDL
// does not know leaves the remembered one in place.
void SdlPlatformEvents::Seen(unsigned windowId) {
    if (_windowId == windowId) return;
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window) return;
    _windowId = windowId;
    SDL_SetWindowMinimumSize(window, WindowPlacement::kMinWidth, WindowPlacement::kMinHeight);
}

// Gives nullopt whenever there is no usable windowed size. In full screen it combines the size
// saved by ToggleFullscreen with the full screen flag: a 1280 x 720 window switched with F11 is
// still reported as 1280 x 720.
std::optional<WindowGeometry> SdlPlatformEvents::Geometry() const {
    SDL_Window* window = _windowId ? SDL_GetWindowFromID(_windowId) : nullptr;
    if (!window) return std::nullopt;
    WindowGeometry g = Current(window);
    if (g.fullscreen) {
        if (!_windowed) return std::nullopt;  // opened full screen: keep what the file says
        g = *_windowed;
        g.fullscreen = true;
    }
    if (g.width <= 0 || g.height <= 0) return std::nullopt;
    return g;
}

void SdlPlatformEvents::ToggleFullscreen(unsigned windowId) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window) return;
    Seen(windowId);
    // Read before the switch; afterwards the window has the screen's size.
    const WindowGeometry now = Current(window);
    if (SDL_SetWindowFullscreen(window, now.fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log::Warning(std::string("Window: full screen not switched: ") + SDL_GetError());
        return;
    }
    // Saved only after a successful switch into full screen, so leaving it or failing to enter
    // keeps the earlier size.
    if (!now.fullscreen) _windowed = now;  // the size to come back to
    App::Instance().RequestRedraw();
}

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
                        // Poll notes the window here, which also sets its minimum size.
                        Seen(e.window.windowID);
                        app.Resume();
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        app.RequestClose();
                        break;
                    default:
                        // Other window events, such as a resize or an uncovered area, may need a
                        // new picture even when the game itself is idle.
                        app.RequestRedraw();
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // SDL also turns touches into mouse events. Those are dropped, as the finger
                // events below already report them and a tap would count twice.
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
                // A held key is one press for the game, and F11 switches once. Repeats still reach
                // the switch below, so holding backspace keeps deleting.
                if (!e.key.repeat) {
                    if (e.key.keysym.sym == SDLK_F11) {
                        ToggleFullscreen(e.key.windowID);
                        // Leaves the outer switch, so F11 is neither a game key nor an edit.
                        break;
                    }
                    if (auto press = ToKeyPress(e.key.keysym)) input.QueueKeyPress(*press);
                }
                switch (e.key.keysym.sym) {
                    case SDLK_ESCAPE:
                    // The back button of an Android device, treated like Escape.
                    case SDLK_AC_BACK:
                        if (!e.key.repeat) input.QueueBack();
                        break;
                    case SDLK_BACKSPACE:
                        input.QueueKey(EditKey::Backspace);
                        break;
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER:
                        // Enter was queued as a key press above as well; the focused field takes
                        // this one.
                        input.QueueKey(EditKey::Enter);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_TEXTINPUT:
                // Typed characters come this way rather than from key codes, so keyboard layout
                // and input methods are already applied.
                input.QueueText(e.text.text);
                break;
            default:
                break;
        }
    }
}

}  // namespace flasko
