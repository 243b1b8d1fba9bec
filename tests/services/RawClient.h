// A bare TCP client of the service on loopback, for requests no well-behaved HTTP library sends:
// floods of headers, endless chunked bodies, bytes trickled one at a time, connections left idle.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace kv::services::test {

class RawClient {
public:
    explicit RawClient(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) Close();
    }
    ~RawClient() { Close(); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Connected() const { return fd_ >= 0; }
    // False once the service closed or reset the connection.
    bool Send(const std::string& bytes) {
        size_t sent = 0;
        while (fd_ >= 0 && sent < bytes.size()) {
            ssize_t done = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (done <= 0) return false;
            sent += static_cast<size_t>(done);
        }
        return fd_ >= 0;
    }
    // Reads until the service closes the connection, the text holds a whole answer, or timeoutMs passes.
    std::string Read(int timeoutMs) {
        std::string got;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (fd_ >= 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd entry{fd_, POLLIN, 0};
            if (::poll(&entry, 1, static_cast<int>(left.count())) <= 0) break;
            char buffer[4096];
            ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) {
                closedByPeer_ = true;
                break;
            }
            got.append(buffer, static_cast<size_t>(n));
            if (HasWholeAnswer(got)) break;
        }
        return got;
    }
    // Whether the service has closed its side (reads end of stream or a reset) within timeoutMs.
    bool ClosedByPeer(int timeoutMs) {
        if (closedByPeer_) return true;
        Read(timeoutMs);
        return closedByPeer_;
    }
    static int Status(const std::string& answer) {
        return answer.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(answer.c_str() + 9) : 0;
    }

private:
    static bool HasWholeAnswer(const std::string& text) {
        size_t head = text.find("\r\n\r\n");
        if (head == std::string::npos) return false;
        size_t at = text.find("Content-Length: ");
        if (at == std::string::npos || at > head) return true;
        return text.size() >= head + 4 + std::stoul(text.substr(at + 16));
    }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    int fd_ = -1;
    bool closedByPeer_ = false;
};

}  // namespace kv::services::test
