// flasko in a browser page: what `flasko` does for a window, with the page's loop. The page
// (page/page.js) has loaded the packaged data into /data and the profile from the browser's storage
// into /profile before main runs; its address may carry developer options
// (?log=off&lang=de&level=3&server=https://...).
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "account/NetworkSettings.h"
#include "control/GameScene.h"
#include "engine/App.h"
#include "engine/Audio.h"
#include "engine/Canvas.h"
#include "engine/CommandLine.h"
#include "engine/Log.h"
#include "engine/ProfileFolder.h"
#include "engine/RenderDevice.h"
#include "engine/Resources.h"
#include "engine/SdlPlatformEvents.h"
#include "engine/SystemLanguage.h"
#include "engine/web/WebFrameLoop.h"
#include "platform/AnalyticsStandIns.h"
#include "platform/native/DesktopNativePlugin.h"
#include "profile/GameConfig.h"
#include "profile/LanguageManager.h"
#include "profile/SoundManager.h"
#include "profile/StatusManager.h"

namespace flasko {

namespace {

constexpr const char* kProfileFolder = "/profile";  // mounted on IndexedDB by the page
constexpr const char* kDataFolder = "/data";        // the packaged data

int Fail(const std::string& message) {
    std::fprintf(stderr, "flasko: %s\n", message.c_str());
    EM_ASM(
        {
            if (Module.flaskoStopped) Module.flaskoStopped(UTF8ToString($0));
        },
        message.c_str());
    return 1;
}

constexpr const char* kCjkFont = "DroidSansFallbackFull.ttf";  // beside the page, not in its data

// What lives as long as the page, and what the start hands to its second half.
struct Page {
    std::unique_ptr<Audio> audio;
    GameSceneSettings settings;
    int level = 0;
};

Page& ThePage() {
    static Page page;
    return page;
}

// The window is the page's canvas, at its CSS size; SDL sizes its pixels by the device's ratio.
std::unique_ptr<RenderDevice> MakeDevice() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    RenderDeviceOptions options;
    options.width = std::max(1, static_cast<int>(std::lround(cssWidth)));
    options.height = std::max(1, static_cast<int>(std::lround(cssHeight)));
    options.highDensity = true;
    return CreateSdlRenderDevice(options);
}

// As `flasko --level N`: the profile plays level N next, fresh, with the tutorial done as far as
// a player who won the levels before would have it.
void MoveProfileToLevel(int level) {
    StatusManager::SetHighestLevelIndex(level - 1);
    StatusManager::SetNowLevelIndex(level - 1);
    StatusManager::SetTutorialTotalState(std::min(level - 1, 2));
    StatusManager::CleanGameProcData();
}

// clang-format off
// Has the page fetch the font into `folder`, then call flasko_web_font_ready.
EM_JS(void, flasko_web_fetch_font, (const char* name, const char* folder), {
    Module["flaskoFetchFont"](UTF8ToString(name), UTF8ToString(folder), function (ok) {
        Module["_flasko_web_font_ready"](ok ? 1 : 0);
    });
});
// clang-format on

}  // namespace

int StartGame();

int RunPage(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    const CommandLineResult parsed = CommandLine::Parse(args);
    if (!parsed.Ok()) return Fail(parsed.error);
    const CommandLineOptions& o = parsed.options;
    if (o.headless || o.fast || o.script || o.screenshot || o.autoplay > 0 || o.demo || o.dataDir ||
        o.serverCa)
        return Fail("the page takes only the options log, lang, level and server");
    CommandLine::SetOptions(o);
    // As the desktop build, the page shows every entry point: the level select, the skins, the hint.
    GameConfigSettings entries = GameConfig::Settings();
    entries.ShowAllEntries = true;
    GameConfig::ApplySettings(entries);
    Resources::SetRoot(kDataFolder);
    ProfileFolder::SetOverride(kProfileFolder);
    if (!o.language.empty()) SystemLocale::SetOverride(o.language);

    std::unique_ptr<RenderDevice> device = MakeDevice();
    if (!device) return Fail("no renderer could be started (WebGL)");
    App& app = App::Instance();
    app.Init(std::move(device), std::make_unique<SdlPlatformEvents>());
    app.SetClearColor(Color::FromHex(0x1E2A38));
    Canvas::Instance().FitToScreen();

    Page& page = ThePage();
    page.audio = CreateSdlAudio();
    SoundManager::SetAudio(page.audio.get());

    // Where requests go: the profile's network.json, then ?server=.
    const std::string network = NetworkSettings::Apply(ProfileFolder::Path(), NetworkOverrides{o.server, {}});
    if (!network.empty()) return Fail(network);

    AnalyticsStandIns::Install(ProfileFolder::Path());
    DesktopNativePlugin::Install();
    GameSceneSettings settings;
    if (o.showLog) {
        settings.showLog = *o.showLog;
        Log::SetEnabled(settings.showLog);
    }
    page.settings = settings;
    page.level = o.level;
    // Chinese and Japanese need the CJK font, which is not in the packaged data: the game starts
    // once the page has fetched it.
    const LanguageColumn column = LanguageManager::ColumnOf(SystemLocale::Current());
    if (column == LanguageColumn::cn || column == LanguageColumn::jp) {
        flasko_web_fetch_font(kCjkFont, (std::string(kDataFolder) + "/fonts").c_str());
        return 0;
    }
    return StartGame();
}

int StartGame() {
    Page& page = ThePage();
    App& app = App::Instance();
    try {
        if (page.level > 0) MoveProfileToLevel(page.level);
        GameScene::Load(page.settings);
    } catch (const std::exception& e) {
        return Fail(std::string("start-up failed: ") + e.what());
    }
    GameScene::WhenBoardShown(app, [] {
        EM_ASM({
            if (Module.flaskoBoardShown) Module.flaskoBoardShown();
        });
    });
    WebFrameLoop::Start(app);
    return 0;
}

}  // namespace flasko

// The page's answer to flasko_web_fetch_font: the font is in place (or could not be fetched, and
// CJK glyphs will be missing); the game starts either way.
extern "C" EMSCRIPTEN_KEEPALIVE void flasko_web_font_ready(int ok) {
    if (!ok) flasko::Log::Error(std::string("the CJK font could not be fetched: its glyphs will be missing"));
    flasko::StartGame();
}

int main(int argc, char** argv) {
    return flasko::RunPage(argc, argv);
}
