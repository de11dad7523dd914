/*
 * Runs the server binary as a child process and learns from its output where it listens. The
 * constructor builds the command line, and Start spawns the child and reads its stdout through a
 * pipe until two lines have come: the address and the CA file. The port and root address are
 * parsed from those lines, so a constructed object always has a server that has announced itself;
 * otherwise the constructor throws. Stop ends and reaps the child, and the destructor calls it.
 * RunCli shares Spawn but waits for the command to finish by itself.
 */
#pragma once
// A real flasko-server for a test: started on a free loopback port with its own data folder (and
// so its own CA), stopped with SIGTERM when the object goes. The binary's path comes from the
// build (FLASKO_SERVER_BIN).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace flasko::test {

class ServerProcess {
public:
    struct Options {
        std::string databaseUrl;  // empty: SQLite in the data folder
        bool testRoutes = true;
        std::string bind = "127.0.0.1";
        std::vector<std::string> extraArgs;
    };

    // An overload rather than a default argument, because Options' member initializers cannot be
    // used in one until the enclosing class is complete.
    explicit ServerProcess(const std::filesystem::path& dataFolder) : ServerProcess(dataFolder, Options{}) {}
    ServerProcess(const std::filesystem::path& dataFolder, const Options& options) : _dataFolder(dataFolder) {
        // Port 0 lets the system pick a free port, so servers of parallel tests do not collide;
        // the real number is read back from the first output line.
        std::vector<std::string> args{FLASKO_SERVER_BIN, "serve", "--data", dataFolder.string(),
                                      "--port",          "0",     "--bind", options.bind};
        if (!options.databaseUrl.empty()) args.insert(args.end(), {"--db", options.databaseUrl});
        if (options.testRoutes) args.push_back("--test-routes");
        args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());
        Start(args);
    }
    ~ServerProcess() { Stop(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // "https://127.0.0.1:N/"
    const std::string& Root() const { return _root; }
    int Port() const { return _port; }
    const std::filesystem::path& CaFile() const { return _caFile; }
    const std::vector<std::string>& FirstLines() const { return _lines; }
    std::filesystem::path LogFile() const { return _dataFolder / "server.log"; }

    // Sends `sig` and waits; the exit code, or -1 when it died of a signal.
    int Stop(int sig = SIGTERM) {
        // Makes a repeated Stop harmless: it returns the saved exit code. Without this check, kill
        // with a pid of -1 would signal every process the user may signal.
        if (_pid <= 0) return _exitCode;
        ::kill(_pid, sig);
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _pid = -1;
        _exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return _exitCode;
    }

    // Runs flasko-server with these arguments to its end; its exit code, stdout in `out`.
    static int RunCli(const std::vector<std::string>& args, std::string* out = nullptr) {
        std::vector<std::string> all{FLASKO_SERVER_BIN};
        all.insert(all.end(), args.begin(), args.end());
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
        pid_t pid = Spawn(all, pipeFds[1], "/dev/null");
        ::close(pipeFds[1]);
        std::string text;
        char buffer[4096];
        // Reads to end of file before waiting: a child that fills the pipe would block on its
        // write and never exit. End of file comes only because the parent closed its own write end
        // above.
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(n));
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (out) *out = text;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    static pid_t Spawn(const std::vector<std::string>& args, int stdoutFd, const std::string& stderrFile) {
        // These pointers borrow from args, which must stay alive until posix_spawn returns.
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
        // Appending keeps the log of an earlier server when one is started again on the same data
        // folder.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // posix_spawn returns the error number instead of setting errno, so the result itself is
        // tested.
        if (rc != 0) throw std::runtime_error(std::string("cannot start ") + argv[0]);
        return pid;
    }

    void Start(const std::vector<std::string>& args) {
        // The folder must exist before the spawn, as the child's stderr is opened as a file inside
        // it.
        std::filesystem::create_directories(_dataFolder);
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
        _pid = Spawn(args, pipeFds[1], LogFile().string());
        ::close(pipeFds[1]);
        std::string text;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Polls in steps of 200 ms so that the 30 second deadline is checked even while the server
        // is silent. A server that exits early closes the pipe, and the read of 0 bytes ends the
        // loop at once.
        while (CountLines(text) < 2 && std::chrono::steady_clock::now() < deadline) {
            pollfd p{pipeFds[0], POLLIN, 0};
            if (::poll(&p, 1, 200) <= 0) continue;
            char buffer[512];
            const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, static_cast<size_t>(n));
        }
        ::close(pipeFds[0]);
        size_t start = 0;
        // Takes complete lines only; an unfinished tail is dropped.
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            _lines.push_back(text.substr(start, end - start));
        if (_lines.size() < 2 || _lines[0].rfind("listening on https://", 0) != 0 ||
            _lines[1].rfind("ca: ", 0) != 0) {
            // The destructor does not run for an object whose constructor throws, so the child
            // must be killed and reaped here.
            Stop(SIGKILL);
            throw std::runtime_error("flasko-server did not start; see " + LogFile().string());
        }
        _root = _lines[0].substr(std::string("listening on ").size());
        const size_t colon = _root.rfind(':');
        _port = std::stoi(_root.substr(colon + 1));
        _caFile = _lines[1].substr(4);
    }

    // Counts newlines, so a line still being received does not count: "a\nb" gives 1.
    static size_t CountLines(const std::string& text) {
        size_t n = 0;
        for (char c : text)
            n += c == '\n';
        return n;
    }

    std::filesystem::path _dataFolder;
    // Above 0 only while there is a child to stop; Stop sets it back to -1 after reaping.
    pid_t _pid = -1;
    int _exitCode = -1;
    std::vector<std::string> _lines;
    std::string _root;
    int _port = 0;
    std::filesystem::path _caFile;
};

}  // namespace flasko::test
