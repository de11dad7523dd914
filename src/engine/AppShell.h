#pragma once
// What the desktop around the game offers it: the window's size and minimising it, the
// clipboard and opening a web page. The app loop owns the window and wires the size and the
// minimise action; the clipboard and web pages use SDL until a test replaces them.
// Main thread only.
#include <functional>
#include <string>
#include <string_view>

namespace flasko {

class AppShell {
public:
    // Screen size in pixels; the reference canvas (1080 x 1920) until the app reports its window.
    static int ScreenWidth();
    static int ScreenHeight();
    static void SetScreenSize(int width, int height);

    // Sends the game to the background. Does nothing until the app sets an action.
    static void Minimize();
    static void SetMinimizeAction(std::function<void()> action);

    // Puts the text on the system clipboard; false (and logged) when that fails.
    static bool SetClipboardText(const std::string& text);
    using ClipboardAction = std::function<bool(const std::string& text)>;
    static void SetClipboardAction(ClipboardAction action);  // empty: back to SDL

    // Opens an http or https address in the system's browser. The address is handed over as one
    // value, never through a shell; any other scheme is refused. False (and logged) on failure.
    static bool OpenUrl(const std::string& url);
    using OpenUrlAction = std::function<bool(const std::string& url)>;
    static void SetOpenUrlAction(OpenUrlAction action);  // empty: back to SDL
    static bool IsWebAddress(std::string_view url);

    // Puts every hook and the screen size back to their start values (tests).
    static void Reset();
};

}  // namespace flasko
