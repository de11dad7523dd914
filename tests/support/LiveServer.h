#pragma once
// Tests of the game's request layers against a real flasko-server: one server per test suite on a
// free loopback port, its CA trusted by the HTTP client, the developer log on (the layers' log
// lines are part of what they do).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "account/RequestParam.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "support/ServerProcess.h"
#include "support/SuiteServer.h"
#include "support/TestFolders.h"

namespace flasko::test {

class LiveServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { _suite = std::make_unique<SuiteServer>(); }
    static void TearDownTestSuite() { _suite.reset(); }
    void SetUp() override {
        _logWas = Log::IsEnabled();
        Log::SetEnabled(true);
        // A request of the previous test may still be finishing after its answer was delivered:
        // each test starts with none in flight (tests of one binary share the client).
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (HttpClient::InFlight() > 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    void TearDown() override { Log::SetEnabled(_logWas); }

public:
    static ServerProcess& Server() { return _suite->Server(); }
    static std::filesystem::path ServerData() { return _suite->Data(); }
    // The server's address of `path` ("api/accountData").
    static std::string Url(const std::string& path) { return _suite->Server().Root() + path; }
    // A test reply of this status and body.
    static std::string Reply(int status, const std::string& body) {
        return Url("test/reply?status=" + std::to_string(status) + "&body=" + FormBody::Escape(body));
    }
    // Nothing listens there: connections are refused at once.
    static std::string Unreachable() { return "https://127.0.0.1:1/"; }

private:
    static inline std::unique_ptr<SuiteServer> _suite;
    bool _logWas = true;
};

}  // namespace flasko::test
