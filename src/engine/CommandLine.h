#pragma once
// The flasko command line. Parse() reads the arguments; the parsed options stay available to the
// rest of the game through CommandLine::Options() (the language code for localisation, say).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/BrioSingleton.h"

namespace flasko {

struct CommandLineOptions {
    bool headless = false;
    bool fast = false;
    bool help = false;
    bool version = false;
    bool demo = false;  // the engine and widget demonstration instead of the game
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> screenshot;
    std::string language;         // empty: the system language
    int autoplay = 0;             // levels for the bot to play; 0: no bot
    int level = 0;                // developers: move the profile to this level (1-based) first; 0: no
    bool dumpBoard = false;       // print the board in play when the run ends
    std::optional<bool> showLog;  // the developer log; unset: the build's default
    std::optional<bool> ads;      // the ad SDK; unset: the environment's FLASKO_ADS, else on
    std::string server;  // the studio server's https root for every request; empty: the configured ones
    std::optional<std::filesystem::path> serverCa;  // one more CA certificate to trust (PEM)
};

struct CommandLineResult {
    CommandLineOptions options;
    std::string error;  // empty when the line was understood
    bool Ok() const { return error.empty(); }
};

class CommandLine : public BrioSingleton<CommandLine> {
public:
    static CommandLineResult Parse(const std::vector<std::string>& args);  // without the program name
    static std::string Usage();

    static const CommandLineOptions& Options() { return Instance()._options; }
    static void SetOptions(CommandLineOptions options) { Instance()._options = std::move(options); }

private:
    friend class BrioSingleton<CommandLine>;
    CommandLine() = default;
    CommandLineOptions _options;
};

}  // namespace flasko
