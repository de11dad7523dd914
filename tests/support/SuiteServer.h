#pragma once
// One flasko-server for a test suite, in a folder of its own on a free loopback port, its CA
// trusted by the HTTP client while it runs; at the end the client lets go of its requests first.
#include <filesystem>

#include "engine/HttpClient.h"
#include "support/ServerProcess.h"
#include "support/TestFolders.h"

namespace flasko::test {

class SuiteServer {
public:
    SuiteServer() : _server(Data()) { HttpClient::SetExtraCaFile(_server.CaFile()); }
    ~SuiteServer() {
        HttpClient::Shutdown();
        HttpClient::Reopen();
        HttpClient::SetExtraCaFile({});
    }
    SuiteServer(const SuiteServer&) = delete;
    SuiteServer& operator=(const SuiteServer&) = delete;

    ServerProcess& Server() { return _server; }
    std::filesystem::path Data() const { return _folder.Path() / "server"; }

private:
    TempFolder _folder;  // declared first: the server stops before its folder goes
    ServerProcess _server;
};

}  // namespace flasko::test
