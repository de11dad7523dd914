// flasko-levels: makes, checks and inspects the packaged level files.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/AutoSolveAI.h"
#include "core/LevelFiles.h"
#include "core/Util.h"
#include "engine/JsonInput.h"
#include "engine/Log.h"
#include "levels/LevelCheck.h"
#include "levels/LevelFolder.h"
#include "levels/LevelGenerator.h"
#include "levels/SpecialLevels.h"

namespace fs = std::filesystem;
using namespace flasko;

namespace {

// Bad command lines and bad input: reported on stderr with exit code 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Goes to stderr with exit code 2 when no command is given or the command is unknown, and to
// stdout with exit code 0 when help was asked for.
const char* const kMainHelp =
    "Usage: flasko-levels <command> [options]\n"
    "\n"
    "Commands:\n"
    "  generate   write a numbered set of level files from a seed\n"
    "  check      check every level of a folder (counts, proofs, hint solver)\n"
    "  decrypt    print the plain text of an enciphered level file\n"
    "  encrypt    print the enciphered text of a plain file\n"
    "  solve      print the hint solver's moves for a board read from stdin\n"
    "\n"
    "Run 'flasko-levels <command> --help' for the options of a command.\n";

// The keys double as the list of known commands: main refuses a command without an entry here
// before it looks at anything else. A new command therefore needs an entry here and a branch of
// its own in main, where whatever is left over goes to Solve.
const std::map<std::string, std::string> kHelp = {
    {"generate",
     "Usage: flasko-levels generate --seed S --count N --out DIR [--special] [--stats FILE]\n"
     "\n"
     "Writes Level_00000.txt .. and Level_Count.txt into DIR (created when missing), each level\n"
     "enciphered JSON. With --special writes special levels instead: ExLevel_00000.txt .. and\n"
     "SpecialCount.txt. The same seed always gives the same bytes, and level n does not depend on\n"
     "the count. Files of the same names are replaced; other files are left alone.\n"
     "\n"
     "  --seed S      seed, a decimal number (0 .. 18446744073709551615)\n"
     "  --count N     number of levels, 1 .. 100000\n"
     "  --out DIR     output folder\n"
     "  --special     special levels (locks and keys, reversal, in-type, complete-type, covers,\n"
     "                mystery)\n"
     "  --stats FILE  also write one CSV line per level with its plan and difficulty measures\n"},
    {"check",
     "Usage: flasko-levels check DIR [--max-states N]\n"
     "\n"
     "Checks every level that DIR's count file (Level_Count.txt or SpecialCount.txt) announces:\n"
     "each colour 0 or 4 times, no tube complete at the start, the level number in the file,\n"
     "no two levels alike, an exact proof that the level can be solved, and for normal levels that\n"
     "the hint solver (SolveList(board, 0, 500)) finds a solution. Prints a summary; the exit code\n"
     "is 1 when any level fails.\n"
     "\n"
     "  --max-states N  boards the exact search may visit per level before it gives up\n"
     "                  (default 20000000)\n"},
    {"decrypt",
     "Usage: flasko-levels decrypt FILE\n"
     "\n"
     "Prints the deciphered text of FILE followed by a newline.\n"},
    {"encrypt",
     "Usage: flasko-levels encrypt FILE\n"
     "\n"
     "Prints the enciphered text of FILE followed by a newline. One trailing newline of FILE is not\n"
     "part of the text, so the output of decrypt enciphers back to the original file.\n"},
    {"solve",
     "Usage: flasko-levels solve < board.json\n"
     "\n"
     "Reads a board from stdin as JSON: a list of tubes, each a list of 4 colour numbers, bottom\n"
     "first, 0 for an empty cell, e.g. [[1,1,1,0],[2,2,2,2],[1,0,0,0]]. Prints the moves of\n"
     "SolveList(board, 0, 500) as JSON, e.g. [[2,0]], or null when the solver runs out of budget.\n"},
};

// Looks at every argument, even one standing where an option's value belongs, so "generate --seed
// --help" prints the help instead of failing on the seed.
bool WantsHelp(const std::vector<std::string>& args) {
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") return true;
    }
    return false;
}

// Accepts digits only, so a sign, a space or a hex prefix is refused. max is inclusive and must be
// at least 9, otherwise max - digit below could wrap around.
uint64_t ParseUnsigned(const std::string& text, const std::string& what, uint64_t max) {
    // 20 characters is the length of the largest uint64_t, 18446744073709551615. Leading zeros
    // count towards the limit.
    if (text.empty() || text.size() > 20)
        throw UsageError(what + " must be a decimal number, not \"" + text + "\"");
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') throw UsageError(what + " must be a decimal number, not \"" + text + "\"");
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tests before multiplying, so v can neither overflow nor pass max. With max 100000, the
        // last digit of "100000" compares 10000 with 100000 / 10 = 10000 and passes, while that of
        // "100001" compares 10000 with 99999 / 10 = 9999 and is refused.
        if (v > (max - digit) / 10) throw UsageError(what + " is out of range: " + text);
        v = v * 10 + digit;
    }
    return v;
}

// Options of the form --name value and bare flags.
struct Options {
    // Keyed by the option as typed, dashes included, such as "--seed".
    std::map<std::string, std::string> values;
    std::vector<std::string> flags;
    std::vector<std::string> positional;
    bool Has(const std::string& flag) const {
        for (const auto& f : flags) {
            if (f == flag) return true;
        }
        return false;
    }
};

// Splits the arguments into the three groups of Options; valued and bare name the options this
// command accepts, dashes included. Required options and the number of positional arguments are
// left to the caller to check.
Options ParseOptions(const std::vector<std::string>& args, const std::vector<std::string>& valued,
                     const std::vector<std::string>& bare) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A lone "-" counts as positional. A file or folder whose name starts with a dash has to
        // be written with a path in front, such as ./-x, to get past this test.
        if (a.size() > 1 && a[0] == '-') {
            if (std::find(valued.begin(), valued.end(), a) != valued.end()) {
                if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
                if (o.values.count(a)) throw UsageError(a + " is given twice");
                // The next argument is taken as the value whatever it looks like, and the
                // increment keeps the loop from reading it again. "--seed -5" therefore gets
                // through here and is refused later by ParseUnsigned.
                o.values[a] = args[++i];
            } else if (std::find(bare.begin(), bare.end(), a) != bare.end()) {
                o.flags.push_back(a);
            } else {
                throw UsageError("unknown option " + a);
            }
        } else {
            o.positional.push_back(a);
        }
    }
    return o;
}

// Progress on stderr: one updating line on a terminal, a line per tenth otherwise.
class Progress {
public:
    // The terminal test is made once, here, so the output style stays the same for the whole run.
    explicit Progress(std::string what) : _what(std::move(what)), _tty(isatty(STDERR_FILENO) != 0) {}
    void Update(int done, int total) {
        if (total <= 0) return;
        if (_tty) {
            // The carriage return without a newline makes each update overwrite the last one; the
            // newline comes only when done reaches total, so later output starts on a fresh line.
            std::fprintf(stderr, "\r%s %d/%d", _what.c_str(), done, total);
            if (done == total) std::fprintf(stderr, "\n");
        } else if (done == total || (total >= 20 && done % (total / 10) == 0)) {
            // A total of 200 prints at 20, 40 and so on up to 200. A total below 20 prints only
            // its final line, and that bound also keeps the divisor total / 10 from being zero.
            std::fprintf(stderr, "%s %d/%d\n", _what.c_str(), done, total);
        }
        std::fflush(stderr);
    }

private:
    std::string _what;
    bool _tty;
};

// The steady clock is used because it does not jump when the system time is changed during a long
// run.
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Checks all options before touching the disk, then builds the whole set in memory before writing
// the first level, so a generator that throws leaves the existing level files as they were.
int Generate(const std::vector<std::string>& args) {
    const Options o = ParseOptions(args, {"--seed", "--count", "--out", "--stats"}, {"--special"});
    if (!o.positional.empty()) throw UsageError("unexpected argument " + o.positional.front());
    for (const char* required : {"--seed", "--count", "--out"}) {
        if (!o.values.count(required)) throw UsageError(std::string("generate needs ") + required);
    }
    const uint64_t seed = ParseUnsigned(o.values.at("--seed"), "--seed", UINT64_MAX);
    // The cast to int cannot lose anything because the limit is 100000. Zero passes the parser,
    // hence the separate test after it.
    const int count = static_cast<int>(ParseUnsigned(o.values.at("--count"), "--count", 100000));
    if (count < 1) throw UsageError("--count must be at least 1");
    const fs::path out = o.values.at("--out");
    std::error_code ec;
    // With an error_code this call reports failure without throwing. The is_directory test then
    // decides: a folder that already exists is accepted, and a path that did not become a folder
    // is a usage error.
    fs::create_directories(out, ec);
    if (!fs::is_directory(out)) throw UsageError("cannot create the folder " + out.string());
    const bool special = o.Has("--special");

    const auto start = std::chrono::steady_clock::now();
    Progress progress(special ? "generating special levels" : "generating levels");
    // Filled on every run, but written out only when --stats was given.
    std::ostringstream stats;
    if (special) {
        const auto levels =
            SpecialLevels(seed).Generate(count, [&](int done) { progress.Update(done, count); });
        stats << "level,mechanics,colours,tubes,proofStates\n";
        for (const auto& level : levels) {
            LevelFolder::WriteFile(out / (LevelFolder::ExLevelName(level.data.LevelIndex) + ".txt"),
                                   LevelFolder::Encipher(level.data));
            stats << level.data.LevelIndex << "," << level.mechanics << "," << level.colours << ","
                  << level.tubes << "," << level.proofStates << "\n";
        }
        // Comes after the level files, so the new count is not announced before all the levels it
        // covers have been written.
        LevelFolder::WriteFile(out / (std::string(LevelFiles::SpecialLevelCountFile) + ".txt"),
                               std::to_string(count));
    } else {
        const auto levels =
            LevelGenerator(seed).Generate(count, [&](int done) { progress.Update(done, count); });
        // The column order here must match the order in which the loop below streams its fields.
        stats
            << "level,colours,tubes,emptyTubes,breather,quantile,solutionMoves,hintMoves,proofStates,score\n";
        for (const auto& level : levels) {
            LevelFolder::WriteFile(out / (LevelFolder::LevelName(level.data.LevelIndex) + ".txt"),
                                   LevelFolder::Encipher(level.data));
            const auto& p = level.plan;
            const auto& m = level.measure;
            stats << level.data.LevelIndex << "," << p.colours << "," << p.tubes << "," << p.emptyTubes << ","
                  << (p.breather ? 1 : 0) << "," << p.quantile << "," << m.solutionMoves << "," << m.hintMoves
                  << "," << m.proofStates << "," << m.score << "\n";
        }
        LevelFolder::WriteFile(out / (std::string(LevelFiles::LevelCountFile) + ".txt"),
                               std::to_string(count));
    }
    // The path is used as given and is not joined to the --out folder. The levels are already
    // written by now, so a failure here leaves them in place.
    if (o.values.count("--stats")) LevelFolder::WriteFile(o.values.at("--stats"), stats.str());
    std::printf("wrote %d %s to %s in %.1f s\n", count, special ? "special levels" : "levels",
                out.string().c_str(), SecondsSince(start));
    return 0;
}

int Check(const std::vector<std::string>& args) {
    const Options o = ParseOptions(args, {"--max-states"}, {});
    if (o.positional.size() != 1) throw UsageError("check needs exactly one folder");
    const fs::path dir = o.positional.front();
    if (!fs::is_directory(dir)) throw UsageError(dir.string() + " is not a folder");
    CheckOptions options;
    // Without the option, the limit that CheckOptions starts with stays in force.
    if (o.values.count("--max-states"))
        options.proofStateLimit = ParseUnsigned(o.values.at("--max-states"), "--max-states", 1'000'000'000);
    Progress progress("checking");
    options.progress = [&](int done, int total) { progress.Update(done, total); };
    const auto start = std::chrono::steady_clock::now();
    CheckSummary summary;
    try {
        summary = LevelCheck::CheckFolder(dir, options);
    } catch (const std::exception& e) {
        // Turning every exception into a UsageError gives exit code 2 to a check that could not be
        // carried out, apart from the 1 returned below for levels that failed.
        throw UsageError(e.what());
    }
    std::printf("%s levels checked:    %d\n", summary.special ? "special" : "normal", summary.levels);
    std::printf("proven solvable:         %d\n", summary.proven);
    if (summary.special) {
        std::printf("solved by hint solver:   not checked (it knows no special mechanics)\n");
    } else {
        std::printf("solved by hint solver:   %d\n", summary.hintSolved);
    }
    std::printf("failures:                %zu\n", summary.failures.size());
    for (const auto& f : summary.failures)
        std::printf("  level %d: %s\n", f.level, f.reason.c_str());
    std::printf("time:                    %.1f s\n", SecondsSince(start));
    return summary.Passed() ? 0 : 1;
}

// Rethrows a read failure as UsageError, so an unreadable file ends with exit code 2 instead of 1.
std::string ReadWholeFile(const std::string& path) {
    try {
        return LevelFolder::ReadFile(path);
    } catch (const std::exception& e) {
        throw UsageError(e.what());
    }
}

int Decrypt(const std::vector<std::string>& args) {
    const Options o = ParseOptions(args, {}, {});
    if (o.positional.size() != 1) throw UsageError("decrypt needs exactly one file");
    const std::string text = ReadWholeFile(o.positional.front());
    std::string plain;
    try {
        // Only the deciphering is inside the try, so a file that cannot be read keeps its own
        // message and is not reported as badly enciphered.
        plain = Util::Decrypt(text);
    } catch (const std::exception& e) {
        throw UsageError(o.positional.front() + ": not an enciphered level file (" + e.what() + ")");
    }
    // fwrite takes the length from the string, so a zero byte in the text does not cut the output
    // short.
    std::fwrite(plain.data(), 1, plain.size(), stdout);
    std::fputc('\n', stdout);
    return 0;
}

int Encrypt(const std::vector<std::string>& args) {
    const Options o = ParseOptions(args, {}, {});
    if (o.positional.size() != 1) throw UsageError("encrypt needs exactly one file");
    std::string text = ReadWholeFile(o.positional.front());
    // Undoes the newline that Decrypt adds. The line feed goes first, so a CRLF ending is removed
    // as a pair, while a text ending in two line feeds keeps one of them.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
    const std::string cipher = Util::Encrypt(text);
    std::fwrite(cipher.data(), 1, cipher.size(), stdout);
    std::fputc('\n', stdout);
    return 0;
}

// Checks shape and number range only, and throws UsageError at the first mismatch. Tubes are
// numbered from 0 in the messages.
Board ParseBoard(const std::string& text) {
    nlohmann::json j;
    try {
        j = ParseJsonInputOrThrow(text);
    } catch (const std::exception& e) {
        throw UsageError(std::string("the board is not valid JSON: ") + e.what());
    }
    if (!j.is_array() || j.empty()) throw UsageError("the board must be a non-empty list of tubes");
    Board board;
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& tube = j[i];
        if (!tube.is_array() || tube.size() != 4)
            throw UsageError("tube " + std::to_string(i) + " must be a list of 4 colour numbers");
        std::vector<int> cells;
        for (const auto& cell : tube) {
            // The type test comes first because get would throw on a string or a list; it also
            // refuses 1.0. Comparing as int64_t keeps the later get<int> from truncating, and an
            // unsigned value too large for int64_t turns negative and is refused too.
            if (!cell.is_number_integer() || cell.get<int64_t>() < 0 || cell.get<int64_t>() > 1000000)
                throw UsageError("tube " + std::to_string(i) + " holds " + cell.dump() +
                                 ", not a colour number (0 for an empty cell)");
            cells.push_back(cell.get<int>());
        }
        board.push_back(cells);
    }
    return board;
}

// Refuses arguments before reading, so a file name given by mistake gets an error instead of a
// wait for input. Both a solution and null end with exit code 0.
int Solve(const std::vector<std::string>& args) {
    const Options o = ParseOptions(args, {}, {});
    if (!o.positional.empty()) throw UsageError("solve reads the board from stdin and takes no arguments");
    const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    const Board board = ParseBoard(text);
    const auto moves = AutoSolveAI::SolveList(board, 0, 500);
    // Stays null, and is printed as such, when SolveList returns no move list.
    nlohmann::json out = nullptr;
    if (moves) {
        // Made an array explicitly so that an empty move list prints as [] and cannot be confused
        // with the null of a failed search.
        out = nlohmann::json::array();
        for (const auto& m : *moves)
            out.push_back({m[0], m[1]});
    }
    std::printf("%s\n", out.dump().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The solver's own log lines would mix with the tool's output.
    Log::SetEnabled(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::fputs(kMainHelp, stderr);
        return 2;
    }
    const std::string command = args.front();
    args.erase(args.begin());
    if (command == "--help" || command == "-h" || command == "help") {
        // Handles "help check" as well as "--help check"; an unknown name after it falls back to
        // the main help.
        if (!args.empty() && kHelp.count(args.front())) {
            std::fputs(kHelp.at(args.front()).c_str(), stdout);
        } else {
            std::fputs(kMainHelp, stdout);
        }
        return 0;
    }
    if (!kHelp.count(command)) {
        std::fprintf(stderr, "flasko-levels: unknown command \"%s\"\n\n%s", command.c_str(), kMainHelp);
        return 2;
    }
    // Comes before any option parsing, so help works without the required options.
    if (WantsHelp(args)) {
        std::fputs(kHelp.at(command).c_str(), stdout);
        return 0;
    }
    try {
        if (command == "generate") return Generate(args);
        if (command == "check") return Check(args);
        if (command == "decrypt") return Decrypt(args);
        if (command == "encrypt") return Encrypt(args);
        // Only solve can get here, since the kHelp test has already turned unknown commands away.
        return Solve(args);
    } catch (const UsageError& e) {
        // This handler has to stand before the std::exception one, which would otherwise catch
        // UsageError as well and return 1.
        std::fprintf(stderr, "flasko-levels %s: %s\n(see flasko-levels %s --help)\n", command.c_str(),
                     e.what(), command.c_str());
        return 2;
    } catch (const std::exception& e) {
        // Failures while working, such as an exception from writing a level file, end up here; the
        // hint about --help is left out because the command line was not the cause.
        std::fprintf(stderr, "flasko-levels %s: %s\n", command.c_str(), e.what());
        return 1;
    }
}
