// flasko: the game.
#include "app/Launcher.h"

int main(int argc, char** argv) {
    return flasko::RunFlasko(argc, argv);
}
