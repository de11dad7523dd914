// flasko: the game. Until the game screen exists it runs the boot sequence headless.
#include <cstdio>
#include <cstring>

#include "engine/ProfileFolder.h"
#include "engine/Resources.h"
#include "platform/AnalyticsStandIns.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("flasko %s\n", FLASKO_VERSION);
            return 0;
        }
    }
    flasko::AnalyticsStandIns::Install(flasko::ProfileFolder::Path());
    std::printf("flasko %s, data at %s\n", FLASKO_VERSION, flasko::Resources::Root().c_str());
    return 0;
}
