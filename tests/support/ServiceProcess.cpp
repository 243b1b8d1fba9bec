/*
 * Starts the service program as a child process and finds out where it listens by reading its log.
 * The constructor makes a folder, spawns the program, waits for the port line and then for a
 * healthy answer; ready_ holds whether both waits succeeded. pid_ is above zero just while there
 * is a child left to wait for, and Exited() keeps it so.
 */
#include "tests/support/ServiceProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace kv::test {

ServiceProcess::ServiceProcess(const std::string& binary, const std::vector<std::string>& extra) {
    folder_ = MakeFolder();
    std::vector<std::string> args = {binary, "--listen", "127.0.0.1:0"};
    if (std::find(extra.begin(), extra.end(), "--database") == extra.end())
        args.insert(args.end(), {"--database", (folder_ / "services.sqlite").string()});
    args.insert(args.end(), extra.begin(), extra.end());
    Spawn(args);
    // The order matters: the health check connects to the port_ that WaitForPort reads from the
    // log.
    ready_ = WaitForPort() && WaitUntilHealthy();
}

ServiceProcess::~ServiceProcess() {
    // The service works inside this folder, so it is stopped before the folder is deleted.
    Stop();
    std::filesystem::remove_all(folder_);
}

std::string ServiceProcess::Log() const {
    std::ifstream in(folder_ / "service.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path ServiceProcess::MakeFolder() {
    // mkdtemp writes the chosen name over the X's in this string, so it needs a writable buffer.
    // On failure the result is an empty path.
    std::string pattern = (std::filesystem::temp_directory_path() / "kv-backend-XXXXXX").string();
    return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

bool ServiceProcess::WaitForPort() {
    const std::string marker = "listening on 127.0.0.1:";
    // 400 tries 25 ms apart give about ten seconds. A child that has exited ends the wait at once.
    for (int attempt = 0; attempt < 400; ++attempt) {
        const std::string log = Log();
        const size_t at = log.find(marker);
        if (at != std::string::npos) {
            port_ = std::atoi(log.c_str() + at + marker.size());
            return port_ > 0;
        }
        if (Exited()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

void ServiceProcess::Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // The pointers borrow from args, which outlives the spawn call; the null after them marks the
    // end of the list.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::string log = (folder_ / "service.log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder_.c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The actions run in the order added, so stderr is copied after stdout already points at the
    // log, and both streams land there.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

bool ServiceProcess::Exited() {
    int status = 0;
    // WNOHANG returns the pid only once the child has ended, and that call also reaps it.
    // Forgetting the pid then matters, since the system may give the number to another process.
    if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) pid_ = -1;
    return pid_ <= 0;
}

bool ServiceProcess::WaitUntilHealthy() {
    httplib::Client client("127.0.0.1", port_);
    client.set_connection_timeout(std::chrono::milliseconds(200));
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (Exited()) return false;
        auto answer = client.Get("/healthz");
        if (answer && answer->status == 200) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void ServiceProcess::Stop() {
    if (Exited()) return;
    kill(pid_, SIGTERM);
    // SIGTERM gets about five seconds (100 waits of 50 ms) to work before SIGKILL, after which the
    // blocking waitpid reaps the child.
    for (int attempt = 0; attempt < 100 && !Exited(); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (Exited()) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

}  // namespace kv::test
