/*
 * Launches the service binary as a child process and follows it through the log file that captures
 * its standard error. The constructor learns the port by polling that log. The stop methods share
 * pid_: whichever reaps the child first sets it to -1, and later calls, the destructor's included,
 * then send no signal.
 */
#include "tests/services/ServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "services/backend/Secrets.h"

extern char** environ;

namespace kv::services::test {

pid_t SpawnService(const std::vector<std::string>& arguments, const std::string& logPath) {
    std::vector<std::string> all = {KARVOLIN_SERVICES_BINARY};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of `all`, so `all` must not change between here and the spawn.
    for (auto& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

ServerProcess::ServerProcess(const std::vector<std::string>& arguments) {
    logPath_ = (std::filesystem::temp_directory_path() / ("kvs-log-" + Secrets::RandomId() + ".txt")).string();
    std::vector<std::string> all = {"--listen", "127.0.0.1:0"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    pid_ = SpawnService(all, logPath_);
    if (pid_ < 0) throw std::runtime_error(std::string("cannot start ") + KARVOLIN_SERVICES_BINARY);
    // Bounded wait for the start-up line; a server that never comes up fails the test, not hangs it.
    const std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+)");
    // Port 0 means not known yet; 300 tries 20 ms apart give the program about six seconds.
    for (int i = 0; i < 300 && port_ == 0; ++i) {
        std::smatch match;
        std::string log = Log();
        if (std::regex_search(log, match, listening)) port_ = std::stoi(match[1]);
        else std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (port_ == 0) {
        // A constructor that throws gets no destructor call, so the child is reaped here; the log
        // is read afterwards and so includes what the program wrote while stopping.
        Stop();
        throw std::runtime_error("karvolin-services did not start: " + Log());
    }
}

ServerProcess::~ServerProcess() {
    Stop();
    std::filesystem::remove(logPath_);
}

int ServerProcess::Stop() {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    // The system may reuse a reaped pid, so it is forgotten at once and a second call cannot
    // signal a stranger.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ServerProcess::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

int ServerProcess::StopWithin(int timeoutMs) {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // With WNOHANG, 0 means the child is still running; it is asked again every 10 ms until the
    // deadline.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            pid_ = -1;
            return -2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ServerProcess::Log() const {
    std::ifstream in(logPath_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace kv::services::test
