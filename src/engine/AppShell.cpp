/*
 * Keeps one process-wide record of the screen size and three replaceable actions, and has the
 * static methods read or change it. Clipboard and web page calls go to the stored action when one
 * is set and otherwise fall through to SDL, whose failures are logged and returned as false. A web
 * address is checked before either route sees it. Nothing here locks, so calls must stay on one
 * thread.
 */
#include "engine/AppShell.h"

#include <SDL.h>

#include "engine/Log.h"

namespace flasko {

namespace {

constexpr int kReferenceWidth = 1080;
constexpr int kReferenceHeight = 1920;

struct Shell {
    int width = kReferenceWidth;
    int height = kReferenceHeight;
    std::function<void()> minimize;
    AppShell::ClipboardAction clipboard;
    AppShell::OpenUrlAction openUrl;
};

// Built on first call, so other code can use it during static initialisation without depending on
// the order of files.
Shell& TheShell() {
    static Shell shell;
    return shell;
}

bool SdlClipboard(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    Log::Error(std::string("Clipboard not set: ") + SDL_GetError());
    return false;
}

bool SdlOpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Error(std::string("Web page not opened: ") + SDL_GetError());
    return false;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

int AppShell::ScreenWidth() {
    return TheShell().width;
}
int AppShell::ScreenHeight() {
    return TheShell().height;
}

void AppShell::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) return;  // a minimised window reports 0; keep the last real size
    TheShell().width = width;
    TheShell().height = height;
}

void AppShell::Minimize() {
    if (TheShell().minimize) TheShell().minimize();
}

void AppShell::SetMinimizeAction(std::function<void()> action) {
    TheShell().minimize = std::move(action);
}

bool AppShell::SetClipboardText(const std::string& text) {
    auto& action = TheShell().clipboard;
    return action ? action(text) : SdlClipboard(text);
}

void AppShell::SetClipboardAction(ClipboardAction action) {
    TheShell().clipboard = std::move(action);
}

bool AppShell::IsWebAddress(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (StartsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/') return false;  // no host
    for (char c : url) {
        // Controls and spaces have no place in an address and could split it on the way out.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

bool AppShell::OpenUrl(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Error("Web page not opened, not a web address: " + url);
        return false;
    }
    auto& action = TheShell().openUrl;
    return action ? action(url) : SdlOpenUrl(url);
}

void AppShell::SetOpenUrlAction(OpenUrlAction action) {
    TheShell().openUrl = std::move(action);
}

void AppShell::Reset() {
    // Assigning a fresh Shell empties the actions too, so clipboard and web pages go back to SDL.
    TheShell() = Shell{};
}

}  // namespace flasko
