#include "app/Launcher.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "account/NetworkSettings.h"
#include "ads/AdConfig.h"
#include "app/EngineDemo.h"
#include "control/AutoPlayer.h"
#include "control/BoardDump.h"
#include "control/EnterManager.h"
#include "control/GameScene.h"
#include "engine/App.h"
#include "engine/Audio.h"
#include "engine/Canvas.h"
#include "engine/CommandLine.h"
#include "engine/Log.h"
#include "engine/ProfileFolder.h"
#include "engine/RenderDevice.h"
#include "engine/Script.h"
#include "engine/SdlPlatformEvents.h"
#include "engine/SystemLanguage.h"
#include "engine/WindowPlacement.h"
#include "platform/AnalyticsStandIns.h"
#include "platform/DesktopAds.h"
#include "platform/native/DesktopNativePlugin.h"
#include "platform/signin/SignInStandIns.h"
#include "profile/GameConfig.h"
#include "profile/SoundManager.h"
#include "profile/StatusManager.h"
#include "view/ScreenTemplates.h"

namespace flasko {

namespace {

int Fail(const std::string& message, int code = 2) {
    std::fprintf(stderr, "flasko: %s\n", message.c_str());
    return code;
}

// The window's size and place are kept in the profile between runs.
std::filesystem::path WindowFile() {
    return ProfileFolder::Path() / "window.json";
}

std::unique_ptr<RenderDevice> MakeDevice(bool& headless) {
    RenderDeviceOptions options;
    options.headless = headless;
    if (headless) {
        options.width = static_cast<int>(Canvas::kReferenceSize.x);
        options.height = static_cast<int>(Canvas::kReferenceSize.y);
    } else {
        const WindowGeometry g = WindowPlacement::ChooseForThisDesktop(WindowPlacement::Load(WindowFile()));
        options.width = g.width;
        options.height = g.height;
        options.x = g.x;
        options.y = g.y;
        options.fullscreen = g.fullscreen;
        options.highDensity = true;
    }
    options.spriteCache = ProfileFolder::Path() / "SpriteCache";
    if (headless && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    std::unique_ptr<RenderDevice> device = CreateSdlRenderDevice(options);
    if (!device && !headless) {
        Log::Warning("flasko: no window could be opened; running offscreen");
        headless = true;
        return MakeDevice(headless);
    }
    return device;
}

// The developer's settings of the build-settings component: FLASKO_SHOW_LOG=0/1 and
// FLASKO_TEST_LANGUAGE=<code>; the command line's --log wins over the environment.
GameSceneSettings DeveloperSettings(const CommandLineOptions& o) {
    GameSceneSettings s;
    if (const char* env = std::getenv("FLASKO_SHOW_LOG")) s.showLog = std::string(env) != "0";
    if (o.showLog) s.showLog = *o.showLog;
    if (const char* env = std::getenv("FLASKO_TEST_LANGUAGE")) {
        if (auto locale = SystemLocale::Parse(env)) {
            s.useTestConfig = true;
            s.language = *locale;
        } else {
            Log::Warning(std::string("flasko: FLASKO_TEST_LANGUAGE '") + env +
                         "' is not a language; ignored");
        }
    }
    return s;
}

// Ads are on unless --ads off, or FLASKO_ADS=off without --ads.
bool AdsWanted(const CommandLineOptions& o) {
    if (o.ads) return *o.ads;
    if (const char* env = std::getenv("FLASKO_ADS")) {
        const std::string value(env);
        if (value == "off" || value == "0") return false;
        if (value != "on" && value != "1")
            Log::Warning("flasko: FLASKO_ADS '" + value + "' is neither on nor off; ads stay on");
    }
    return true;
}

// QA and screenshots: the profile plays level `level` (1-based) next, fresh, with the tutorial
// as far along as a player who won the levels before would have it.
void MoveProfileToLevel(int level) {
    StatusManager::SetHighestLevelIndex(level - 1);
    StatusManager::SetNowLevelIndex(level - 1);
    StatusManager::SetTutorialTotalState(std::min(level - 1, 2));
    StatusManager::CleanGameProcData();
}

}  // namespace

int RunFlasko(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    const CommandLineResult parsed = CommandLine::Parse(args);
    if (!parsed.Ok()) return Fail(parsed.error + " (see --help)");
    const CommandLineOptions& o = parsed.options;
    if (o.help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("flasko %s\n", FLASKO_VERSION);
        return 0;
    }
    if (o.autoplay > 0 && o.script) return Fail("--autoplay and --script cannot be used together");
    CommandLine::SetOptions(o);
    // The desktop build shows every entry point: the level select, the skins and the hint.
    GameConfigSettings entries = GameConfig::Settings();
    entries.ShowAllEntries = true;
    entries.ShowAppleSignIn = true;
    GameConfig::ApplySettings(entries);
    if (o.dataDir) ProfileFolder::SetOverride(*o.dataDir);
    if (!o.language.empty()) SystemLocale::SetOverride(o.language);

    std::unique_ptr<ScriptRunner> script;
    bool scriptTakesPictures = false;
    if (o.script) {
        std::ifstream in(*o.script, std::ios::binary);
        if (!in) return Fail("cannot read the script '" + o.script->string() + "'");
        std::ostringstream text;
        text << in.rdbuf();
        ScriptParse p = ParseScript(text.str());
        if (!p.Ok()) {
            for (const auto& e : p.errors)
                std::fprintf(stderr, "flasko: %s: %s\n", o.script->string().c_str(), e.c_str());
            return 2;
        }
        for (const auto& a : p.actions)
            scriptTakesPictures = scriptTakesPictures || a.kind == ScriptAction::Kind::Screenshot;
        script = std::make_unique<ScriptRunner>(std::move(p.actions));
    }

    // A fast headless run draws nothing unless a picture is asked for.
    const bool drawless = o.headless && o.fast && !o.screenshot && !scriptTakesPictures;
    bool headless = o.headless;
    std::unique_ptr<RenderDevice> device;
    if (!drawless) {
        device = MakeDevice(headless);
        if (!device) return Fail("no renderer could be started", 1);
    }

    App& app = App::Instance();
    std::unique_ptr<SdlPlatformEvents> events;
    if (!headless) events = std::make_unique<SdlPlatformEvents>();
    SdlPlatformEvents* window = events.get();
    app.Init(std::move(device), std::move(events));
    app.SetFastStepping(o.fast);
    app.SetDrawOnlyForScreenshots(headless);
    app.SetClearColor(Color::FromHex(0x1E2A38));
    Canvas::Instance().FitToScreen();
    Canvas::Instance().SetLetterbox(true);  // nothing cut, whatever the window's shape

    // The app owns the sound; the game plays through it.
    if (headless && !std::getenv("SDL_AUDIODRIVER")) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    AudioOptions audioOptions;
    if (headless) audioOptions.bufferSamples = 256;  // the silent device's thread ends quickly at exit
    std::unique_ptr<Audio> audio = CreateSdlAudio(audioOptions);
    SoundManager::SetAudio(audio.get());

    // Where requests go: the profile's network.json, then --server and --server-ca.
    const std::string network = NetworkSettings::Apply(
        ProfileFolder::Path(), NetworkOverrides{o.server, o.serverCa.value_or(std::filesystem::path())});
    if (!network.empty()) {
        app.Shutdown();
        SoundManager::SetAudio(nullptr);
        return Fail(network);
    }

    // The desktop stands in for the phone's SDKs and native plugin before the boot reaches them.
    AnalyticsStandIns::Install(ProfileFolder::Path());
    DesktopNativePlugin::Install();
    SignInStandIns::Install(ProfileFolder::Path());
    AdConfigSettings adSettings = AdConfig::Settings();
    adSettings.AdsEnabled = AdsWanted(o) && !o.demo;
    AdConfig::ApplySettings(adSettings);
    if (adSettings.AdsEnabled) DesktopAds::Install(ProfileFolder::Path());
    if (o.demo) {
        // The engine and widget demonstration: the managers, then the demo screen instead of the game.
        try {
            ScreenTemplates::Register();  // the pools of the boot are made from them
            EnterManager::InitManager();
        } catch (const std::exception& e) {
            app.Shutdown();
            return Fail(std::string("start-up failed: ") + e.what(), 1);
        }
        EngineDemo::Open();
    } else {
        // An explicit choice holds from the first line on (the boot applies it again later).
        const GameSceneSettings developer = DeveloperSettings(o);
        if (o.showLog || std::getenv("FLASKO_SHOW_LOG")) Log::SetEnabled(developer.showLog);
        if (o.level > 0) MoveProfileToLevel(o.level);

        // The start scene: the boot component opens the preload screen, which runs the boot and
        // then opens the game screen.
        GameScene::Load(developer);
    }

    std::unique_ptr<AutoPlayer> bot;
    if (o.autoplay > 0) bot = std::make_unique<AutoPlayer>(o.autoplay);

    // At the end (of the script, of the bot, or once the first board shows): the screenshot,
    // then a headless run ends; a window stays open until it is closed.
    int failures = 0;
    auto finish = [&app, &o, headless, &failures] {
        if (o.screenshot) {
            app.RequestScreenshot(*o.screenshot, [&app, headless, &failures](bool ok) {
                if (!ok) ++failures;
                if (headless) app.Quit(failures > 0 ? 1 : 0);
            });
        } else if (headless) {
            app.Quit(failures > 0 ? 1 : 0);
        }
    };
    // Scripts and the bot start once the first board has faded in, as a player's first tap would
    // (the demonstration: once its first frame is drawn).
    auto start = [&] {
        if (headless && !bot) {
            for (const auto& line : EnterManager::LoadedSummary())
                std::printf("%s\n", line.c_str());
        }
        if (bot) {
            bot->SetOnFinished([&app, &finish, &failures, &o](bool ok) {
                if (!ok) ++failures;
                if (o.screenshot && ok) {
                    finish();
                } else {
                    app.Quit(failures > 0 ? 1 : 0);
                }
            });
            bot->Attach(app);
        } else if (script) {
            script->SetOnFinished(finish);
            script->Attach(app);
        } else {
            finish();
        }
    };
    ListenerId firstFrame = 0;
    if (o.demo) {
        firstFrame = app.AddHook(FramePhase::EndOfFrame, [&](const FrameTime&) {
            app.RemoveHook(firstFrame);
            start();
        });
    } else {
        GameScene::WhenBoardShown(app, start);
    }

    int code = 0;
    try {
        code = app.Run();
        // However the run ends, the going-to-the-background step runs first (the level in
        // progress is saved).
        app.Pause();
    } catch (const std::exception& e) {
        NetworkSettings::Shutdown();
        AnalyticsStandIns::Shutdown();
        script.reset();
        bot.reset();
        app.Shutdown();
        SoundManager::SetAudio(nullptr);
        return Fail(std::string("stopped: ") + e.what(), 1);
    }
    if (window && window->Geometry()) WindowPlacement::Save(WindowFile(), *window->Geometry());
    if (o.dumpBoard) std::printf("%s\n%s\n", BoardDump::Line().c_str(), BoardDump::LookLine().c_str());
    if (script && script->ErrorCount() > 0 && code == 0) code = 1;
    if (bot && bot->Failed() && code == 0) code = 1;
    if (failures > 0 && code == 0) code = 1;
    NetworkSettings::Shutdown();  // requests in flight never hold the exit up for more than a second
    AnalyticsStandIns::Shutdown();
    script.reset();
    bot.reset();
    app.Shutdown();
    SoundManager::SetAudio(nullptr);
    return code;
}

}  // namespace flasko
