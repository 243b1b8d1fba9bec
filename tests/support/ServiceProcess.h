#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kv::test {

// The real karvolin-services program on a loopback port of its choosing with its own temporary folder and
// SQLite database, stopped with SIGTERM when the test ends.
class ServiceProcess {
public:
    // Extra arguments follow as an operator would type them; without a --database of their own the
    // service gets a SQLite file in its folder.
    explicit ServiceProcess(const std::string& binary, const std::vector<std::string>& extra = {});
    ~ServiceProcess();
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    bool ready() const { return ready_; }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string Log() const;

private:
    static std::filesystem::path MakeFolder();
    bool WaitForPort();
    void Spawn(const std::vector<std::string>& args);
    bool Exited();
    bool WaitUntilHealthy();
    void Stop();

    std::filesystem::path folder_;
    int port_ = 0;
    pid_t pid_ = -1;
    bool ready_ = false;
};

}  // namespace kv::test
