#include "engine/CommandLine.h"

#include "engine/SystemLanguage.h"

namespace flasko {

CommandLineResult CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLineResult r;
    auto& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                r.error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fast") {
            o.fast = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--data-dir") {
            if (const std::string* v = value("a folder")) o.dataDir = *v;
        } else if (a == "--script") {
            if (const std::string* v = value("a script file")) o.script = *v;
        } else if (a == "--screenshot") {
            if (const std::string* v = value("a PNG path")) o.screenshot = *v;
        } else if (a == "--lang") {
            if (const std::string* v = value("a language code")) {
                if (SystemLocale::Parse(*v)) {
                    o.language = *v;
                } else {
                    r.error = "--lang: '" + *v + "' is not a language or locale (de, pt_BR, zh-TW)";
                }
            }
        } else {
            r.error = "unknown option '" + a + "'";
        }
        if (!r.error.empty()) return r;
    }
    return r;
}

std::string CommandLine::Usage() {
    return "usage: flasko [options]\n"
           "  --headless         run offscreen, without a window\n"
           "  --data-dir DIR     keep the player profile in DIR\n"
           "  --script FILE      play the timed actions in FILE (see README)\n"
           "  --screenshot PATH  write a PNG after the first frame, or at the end of the script\n"
           "  --fast             run game time as fast as the machine allows\n"
           "  --lang CODE        use this language instead of the system's\n"
           "  --demo             show the engine and widget demonstration instead of the game\n"
           "  --help             show this text\n"
           "  --version          show the version\n";
}

}  // namespace flasko
