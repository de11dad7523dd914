#include "app/Launcher.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/EngineDemo.h"
#include "control/EnterManager.h"
#include "engine/App.h"
#include "engine/Canvas.h"
#include "engine/CommandLine.h"
#include "engine/Log.h"
#include "engine/ProfileFolder.h"
#include "engine/RenderDevice.h"
#include "engine/Script.h"
#include "engine/SdlPlatformEvents.h"
#include "engine/SystemLanguage.h"
#include "platform/AnalyticsStandIns.h"
#include "platform/native/DesktopNativePlugin.h"

namespace flasko {

namespace {

constexpr int kWindowWidth = 540;  // half the reference canvas: fits a desktop screen
constexpr int kWindowHeight = 960;

// The game's first screen. Until the game screens exist the demonstration stands in for them.
void OpenGame() {
    EngineDemo::Open();
}

int Fail(const std::string& message, int code = 2) {
    std::fprintf(stderr, "flasko: %s\n", message.c_str());
    return code;
}

std::unique_ptr<RenderDevice> MakeDevice(bool& headless) {
    RenderDeviceOptions options;
    options.headless = headless;
    options.width = headless ? static_cast<int>(Canvas::kReferenceSize.x) : kWindowWidth;
    options.height = headless ? static_cast<int>(Canvas::kReferenceSize.y) : kWindowHeight;
    if (headless && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    std::unique_ptr<RenderDevice> device = CreateSdlRenderDevice(options);
    if (!device && !headless) {
        Log::Warning("flasko: no window could be opened; running offscreen");
        headless = true;
        return MakeDevice(headless);
    }
    return device;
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
    CommandLine::SetOptions(o);
    if (o.dataDir) ProfileFolder::SetOverride(*o.dataDir);
    if (!o.language.empty()) SystemLocale::SetOverride(o.language);

    std::unique_ptr<ScriptRunner> script;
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
        script = std::make_unique<ScriptRunner>(std::move(p.actions));
    }

    bool headless = o.headless;
    std::unique_ptr<RenderDevice> device = MakeDevice(headless);
    if (!device) return Fail("no renderer could be started", 1);

    App& app = App::Instance();
    app.Init(std::move(device), headless ? nullptr : std::make_unique<SdlPlatformEvents>());
    app.SetFastStepping(o.fast);
    app.SetClearColor(Color::FromHex(0x1E2A38));
    Canvas::Instance().FitToScreen();

    // The desktop stands in for the phone's SDKs and native plugin before the boot reaches them.
    AnalyticsStandIns::Install(ProfileFolder::Path());
    DesktopNativePlugin::Install();
    try {
        EnterManager::InitManager();
    } catch (const std::exception& e) {
        app.Shutdown();
        return Fail(std::string("start-up failed: ") + e.what(), 1);
    }
    if (headless) {
        for (const auto& line : EnterManager::LoadedSummary())
            std::printf("%s\n", line.c_str());
    }
    if (o.demo) {
        EngineDemo::Open();
    } else {
        OpenGame();
    }

    // At the end (of the script, or of the first frame without one): the screenshot, then a
    // headless run ends; a window stays open until it is closed.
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
    // The script starts once the first frame is laid out and drawn, as a player's first tap would.
    ListenerId firstFrame = 0;
    firstFrame = app.AddHook(FramePhase::EndOfFrame, [&](const FrameTime&) {
        app.RemoveHook(firstFrame);
        if (script) {
            script->SetOnFinished(finish);
            script->Attach(app);
        } else {
            finish();
        }
    });

    int code = app.Run();
    if (script && script->ErrorCount() > 0 && code == 0) code = 1;
    if (failures > 0 && code == 0) code = 1;
    script.reset();
    app.Shutdown();
    return code;
}

}  // namespace flasko
