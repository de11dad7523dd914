#pragma once
// The throwaway PostgreSQL cluster that the test fixture started (scripts/pg-test-cluster.sh,
// address in $FLASKO_TEST_PG_DIR/url), and a fresh database on it per test. When no cluster runs
// the PostgreSQL cases skip with the reason, except under CI, where they fail.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>

namespace flasko::test {

inline std::string TestClusterUrl() {
    const char* dir = std::getenv("FLASKO_TEST_PG_DIR");
    if (!dir) return {};
    std::ifstream in(std::string(dir) + "/url");
    std::string url;
    std::getline(in, url);
    return url;
}

inline bool UnderCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

// A database of its own on the test cluster, dropped afterwards.
class TestDatabase {
public:
    TestDatabase() {
        _adminUrl = TestClusterUrl();
        if (_adminUrl.empty()) return;
        static std::atomic<int> counter{0};
        _name = "flasko_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        Exec("DROP DATABASE IF EXISTS " + _name);
        if (!Exec("CREATE DATABASE " + _name)) {
            _name.clear();
            return;
        }
        _url = _adminUrl.substr(0, _adminUrl.rfind('/') + 1) + _name;
    }
    ~TestDatabase() {
        if (!_name.empty()) Exec("DROP DATABASE IF EXISTS " + _name + " WITH (FORCE)");
    }
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // Empty when no cluster runs.
    const std::string& Url() const { return _url; }

private:
    bool Exec(const std::string& sql) {
        PGconn* c = PQconnectdb(_adminUrl.c_str());
        bool ok = PQstatus(c) == CONNECTION_OK;
        if (ok) {
            PGresult* r = PQexec(c, sql.c_str());
            ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
        }
        PQfinish(c);
        return ok;
    }

    std::string _adminUrl, _name, _url;
};

}  // namespace flasko::test

// In a test body: skips (or fails under CI) when the PostgreSQL cluster is not there.
#define FLASKO_REQUIRE_POSTGRES(url)                                                                      \
    do {                                                                                                  \
        if ((url).empty()) {                                                                              \
            if (::flasko::test::UnderCi()) FAIL() << "the PostgreSQL test cluster did not start";         \
            GTEST_SKIP() << "PostgreSQL could not be started here (scripts/pg-test-cluster.sh); skipped"; \
        }                                                                                                 \
    } while (0)
