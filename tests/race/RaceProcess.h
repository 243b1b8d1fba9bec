#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace kv::test {

// A real program started in its own temporary folder, its standard output and error in "log.txt";
// ended with SIGTERM (then SIGKILL) when the test is done with it.
class ChildProcess {
public:
    ChildProcess() : folder_(MakeFolder()) {}
    ~ChildProcess() {
        Stop();
        std::filesystem::remove_all(folder_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    std::string Path(const std::string& file) const { return (folder_ / file).string(); }

    void Start(const std::vector<std::string>& args) {
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const std::string log = Path("log.txt");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder_.c_str());
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        exitCode_ = -1;
    }

    std::string Log() const { return Read(Path("log.txt")); }
    static std::string Read(const std::string& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    nlohmann::json Json(const std::string& file) const {
        const std::string text = Read(Path(file));
        return text.empty() ? nlohmann::json() : nlohmann::json::parse(text, nullptr, false);
    }

    bool Running() {
        int status = 0;
        if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            pid_ = -1;
        }
        return pid_ > 0;
    }
    // Waits for the program to end by itself; its exit code, or -1 when it did not end in time.
    int Wait(std::chrono::seconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (Running() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return Running() ? -1 : exitCode_;
    }
    bool WaitForFile(const std::string& file, std::chrono::seconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!std::filesystem::exists(folder_ / file) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The game renames a finished dump into place, so a file that is there is whole.
        return std::filesystem::exists(folder_ / file);
    }
    void Signal(int signal) {
        if (Running()) kill(pid_, signal);
    }
    void Stop() {
        if (!Running()) return;
        kill(pid_, SIGTERM);
        for (int attempt = 0; attempt < 100 && Running(); ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!Running()) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    static std::filesystem::path MakeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kv-race-XXXXXX").string();
        return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
    }

    std::filesystem::path folder_;
    pid_t pid_ = -1;
    int exitCode_ = -1;
};

// karvolin-relay on a free loopback port, with a short silence time-out so dropped peers are seen soon.
class RelayProcess : public ChildProcess {
public:
    RelayProcess(const std::string& binary, int timeoutMs) {
        Start({binary, "--listen", "127.0.0.1:0", "--timeout-ms", std::to_string(timeoutMs)});
        const std::string marker = "listening on 127.0.0.1:";
        for (int attempt = 0; attempt < 200 && port_ == 0 && Running(); ++attempt) {
            const std::string log = Log();
            if (size_t at = log.find(marker); at != std::string::npos) port_ = std::atoi(log.c_str() + at + marker.size());
            else std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
    }
    int port() const { return port_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    int port_ = 0;
};

// One player: the real game at the wall clock's pace, playing a script in its own data folder.
class GameProcess : public ChildProcess {
public:
    void Play(const std::string& binary, const std::string& relay, const std::string& script, int seed,
              std::vector<std::string> extra = {}) {
        std::ofstream(Path("script.txt")) << script;
        std::vector<std::string> args = {binary, windowed ? "--realtime" : "--headless", "--realtime", "--data-dir", folder().string(),
                                         "--seed", std::to_string(seed), "--lang", "en", "--relay", relay,
                                         "--services", "http://127.0.0.1:9", "--script", Path("script.txt"),
                                         "--dump", Path("end.json")};
        args.insert(args.end(), extra.begin(), extra.end());
        Start(args);
    }
    // With a window (under Xvfb) instead of headless, so screenshots show the real picture.
    bool windowed = false;
};

}  // namespace kv::test
