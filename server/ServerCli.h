#pragma once
// flasko-server's command line: serve, config, push, and listings of what was received.
#include <string>
#include <vector>

namespace flasko::server {

int RunServerCli(const std::vector<std::string>& args);

}  // namespace flasko::server
