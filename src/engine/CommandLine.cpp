/*
 * Turns the argument list into an options struct plus an error text. Parse goes through the
 * arguments once, left to right; options that need a value take the following argument, and the
 * first error ends the scan. It stores nothing globally: the caller checks Ok() and passes the
 * options to SetOptions for the rest of the game to read.
 */
#include "engine/CommandLine.h"

#include "engine/SystemLanguage.h"

namespace flasko {

CommandLineResult CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLineResult r;
    auto& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Returns the next argument and moves i onto it, so the loop does not read it again as an
        // option. For {"--level", "5", "--demo"}, i goes from 0 to 1 here and the loop carries on
        // at 2. A missing or empty value sets the error and returns null, which is why the callers
        // test the pointer first.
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
        } else if (a == "--autoplay") {
            if (const std::string* v = value("a number of levels")) {
                // At most six digits keeps std::stoi from throwing, since 999999 fits an int. "-3"
                // and "1e3" fail the digit test, while "0" passes it and is refused by the range
                // test below.
                const bool digits = v->size() <= 6 && v->find_first_not_of("0123456789") == std::string::npos;
                if (digits) o.autoplay = std::stoi(*v);
                if (!digits || o.autoplay < 1)
                    r.error = "--autoplay: '" + *v + "' is not a number of levels (1 or more)";
            }
        } else if (a == "--level") {
            if (const std::string* v = value("a level number")) {
                // The same limits as for --autoplay; leading zeros are fine, so "007" is level 7.
                const bool digits = v->size() <= 6 && v->find_first_not_of("0123456789") == std::string::npos;
                if (digits) o.level = std::stoi(*v);
                if (!digits || o.level < 1)
                    r.error = "--level: '" + *v + "' is not a level number (1 or more)";
            }
        } else if (a == "--dump-board") {
            o.dumpBoard = true;
        } else if (a == "--log") {
            if (const std::string* v = value("on or off")) {
                // The spelling must match exactly: "ON" or "1" is an error.
                if (*v == "on" || *v == "off") {
                    // Assigning false still fills the optional, so "off" stays distinct from an
                    // option that was not given.
                    o.showLog = *v == "on";
                } else {
                    r.error = "--log: '" + *v + "' is neither on nor off";
                }
            }
        } else if (a == "--ads") {
            if (const std::string* v = value("on or off")) {
                if (*v == "on" || *v == "off") {
                    // As with --log, an explicit "off" is stored as a set value, not as unset.
                    o.ads = *v == "on";
                } else {
                    r.error = "--ads: '" + *v + "' is neither on nor off";
                }
            }
        } else if (a == "--server") {
            if (const std::string* v = value("an https:// address")) {
                if (v->rfind("https://", 0) == 0 && v->size() > 8) {
                    o.server = *v;
                } else {
                    r.error = "--server: '" + *v + "' is not an https:// address";
                }
            }
        } else if (a == "--server-ca") {
            if (const std::string* v = value("a CA certificate file")) o.serverCa = *v;
        } else if (a == "--lang") {
            if (const std::string* v = value("a language code")) {
                // The parse result serves as a check here; the text is stored as typed.
                if (SystemLocale::Parse(*v)) {
                    o.language = *v;
                } else {
                    r.error = "--lang: '" + *v + "' is not a language or locale (de, pt_BR, zh-TW)";
                }
            }
        } else {
            // Arguments without dashes end up here too, since there are no positional ones.
            r.error = "unknown option '" + a + "'";
        }
        // Checked after every argument, so the error names the first problem and later ones cannot
        // overwrite it. Options read before it stay in the result, which is why Ok() has to be
        // checked before they are used.
        if (!r.error.empty()) return r;
    }
    return r;
}

// This list is written by hand, apart from the chain in Parse, so a new option has to be added in
// both places.
std::string CommandLine::Usage() {
    return "usage: flasko [options]\n"
           "  --headless         run offscreen, without a window\n"
           "  --data-dir DIR     keep the player profile in DIR\n"
           "  --script FILE      play the timed actions in FILE (see README)\n"
           "  --screenshot PATH  write a PNG after the first frame, or at the end of the script\n"
           "  --fast             run game time as fast as the machine allows\n"
           "  --lang CODE        use this language instead of the system's\n"
           "  --demo             show the engine and widget demonstration instead of the game\n"
           "  --autoplay N       a bot plays N levels through the real taps, one line per level\n"
           "  --dump-board       print the board in play and its skins when the run ends\n"
           "  --level N          (developers) move the profile to level N before starting\n"
           "  --log on|off       the developer log (also FLASKO_SHOW_LOG=1 or 0)\n"
           "  --ads on|off       start the ad SDK or not (also FLASKO_ADS=on or off)\n"
           "  --server URL       send every request to this https server (flasko-server)\n"
           "  --server-ca FILE   trust this CA certificate too (the server's ca.crt)\n"
           "  --help             show this text\n"
           "  --version          show the version\n";
}

}  // namespace flasko
