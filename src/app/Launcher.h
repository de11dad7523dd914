#pragma once
// What `flasko` does with its command line: set up the engine (window or offscreen), start the
// game's boot, run the frame loop (with a script, if given) and return the exit code.
namespace flasko {

int RunFlasko(int argc, char** argv);

}  // namespace flasko
