// Runs the karvolin-services program on a free loopback port with its log captured in a file.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace kv::services::test {

// Starts karvolin-services with these arguments and its standard error in `logPath`; the child's
// pid, or -1 when it could not be started.
pid_t SpawnService(const std::vector<std::string>& arguments, const std::string& logPath);

class ServerProcess {
public:
    // Extra arguments follow --listen 127.0.0.1:0; the program picks the port and logs it.
    explicit ServerProcess(const std::vector<std::string>& arguments);
    ~ServerProcess();

    int Port() const { return port_; }
    // Sends SIGTERM and answers the exit status (-1 when it did not exit normally).
    int Stop();
    // Sends SIGTERM and waits at most timeoutMs; -2 (after SIGKILL) when it did not exit in time.
    int StopWithin(int timeoutMs);
    // Ends the program at once (SIGKILL), as a crash or a power cut would, and reaps it.
    void Kill();
    pid_t Pid() const { return pid_; }
    std::string Log() const;

private:
    std::string logPath_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace kv::services::test
