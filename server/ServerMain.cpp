// flasko-server: the studio's HTTPS server.
#include "ServerCli.h"

int main(int argc, char** argv) {
    return flasko::server::RunServerCli(std::vector<std::string>(argv + 1, argv + argc));
}
