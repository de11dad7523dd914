// The command line: the input split at NUL bytes into arguments; options or a clear error.
#include <vector>

#include "FuzzSupport.h"
#include "engine/CommandLine.h"

using namespace flasko;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string arg;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(std::move(arg));
            arg.clear();
        } else {
            arg += static_cast<char>(data[i]);
        }
    }
    args.push_back(arg);
    CommandLine::Parse(args);
    return 0;
}
