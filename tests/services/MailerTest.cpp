// Recovery mail leaves through SMTP when a server is set, else lands in the outbox folder.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "services/backend/Mailer.h"
#include "services/backend/Secrets.h"

namespace kv::services::test {
namespace {

// Just enough of an SMTP server on a free loopback port to take one message.
class OneMailSmtpServer {
public:
    // Binding to port 0 lets the kernel pick a free port, which getsockname reads back. The socket
    // is listening before the thread starts, so a client may connect as soon as the constructor
    // returns, even if accept has not been reached yet.
    OneMailSmtpServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        listen(listener_, 1);
        thread_ = std::thread([this] { Serve(); });
    }
    ~OneMailSmtpServer() {
        // Wakes the thread if it is still waiting in accept because no client ever came; otherwise
        // the join below would not return.
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        if (thread_.joinable()) thread_.join();
    }
    int Port() const { return port_; }
    // Everything the client sent, once it has quit.
    std::string Transcript() {
        // The join does more than wait: transcript_ is filled by the server thread without a lock,
        // so it may be read only after that thread has ended. Checking joinable lets the
        // destructor, or a second call, follow without joining twice.
        if (thread_.joinable()) thread_.join();
        return transcript_;
    }

private:
    // Serves one connection and then ends. The session is over when the client quits, closes the
    // connection or stays silent for 5 s, so a stuck client cannot hang the test.
    void Serve() {
        int peer = accept(listener_, nullptr, nullptr);
        if (peer < 0) return;
        timeval timeout{5, 0};
        setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        Say(peer, "220 test ready\r\n");
        std::string pending;
        bool inData = false;
        char buffer[4096];
        for (ssize_t n; (n = recv(peer, buffer, sizeof buffer, 0)) > 0;) {
            pending.append(buffer, n);
            transcript_.append(buffer, n);
            // TCP does not keep lines together, so pending holds what has no line end yet. After
            // "EHLO x\r\nMA" one line is handled and "MA" waits for the rest.
            for (size_t end; (end = pending.find("\r\n")) != std::string::npos;) {
                std::string line = pending.substr(0, end);
                pending.erase(0, end + 2);
                // While the message is being received, lines are text and not commands, so a body
                // line starting with QUIT does not end the session. Only a line with a single dot
                // leaves this state.
                if (inData) {
                    if (line == ".") inData = false, Say(peer, "250 queued\r\n");
                } else if (line.starts_with("EHLO") || line.starts_with("HELO")) {
                    Say(peer, "250 test\r\n");
                } else if (line.starts_with("DATA")) {
                    inData = true;
                    Say(peer, "354 go on\r\n");
                } else if (line.starts_with("QUIT")) {
                    Say(peer, "221 bye\r\n");
                    close(peer);
                    return;
                } else {
                    // Covers the sender and recipient commands, which need no more than a positive
                    // reply here.
                    Say(peer, "250 ok\r\n");
                }
            }
        }
        close(peer);
    }
    static void Say(int peer, const std::string& text) { send(peer, text.data(), text.size(), MSG_NOSIGNAL); }

    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::string transcript_;
};

TEST(MailerTest, SendsThroughTheConfiguredSmtpServer) {
    OneMailSmtpServer smtp;
    MailSettings settings;
    settings.smtpUrl = "smtp://127.0.0.1:" + std::to_string(smtp.Port());
    settings.from = "game@example.com";
    Mailer(settings).Send("player@example.com", "Reset", "open karvolin://reset-password?token=abc");
    // Waits for the session to end, so the checks below see all that was sent.
    std::string transcript = smtp.Transcript();
    EXPECT_NE(transcript.find("MAIL FROM:<game@example.com>"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("RCPT TO:<player@example.com>"), std::string::npos);
    EXPECT_NE(transcript.find("Subject: Reset"), std::string::npos);
    EXPECT_NE(transcript.find("token=abc"), std::string::npos);
}

TEST(MailerTest, AnUnreachableServerIsAnError) {
    // The helper is created only to obtain a port and is destroyed at the end of the block.
    // Nothing should be listening there afterwards, so the connection is refused.
    int closedPort = 0;
    {
        OneMailSmtpServer gone;
        closedPort = gone.Port();
    }
    MailSettings settings;
    settings.smtpUrl = "smtp://127.0.0.1:" + std::to_string(closedPort);
    EXPECT_THROW(Mailer(settings).Send("player@example.com", "Reset", "body"), std::runtime_error);
}

TEST(MailerTest, WithoutAServerTheMailIsAPrivateOutboxFile) {
    auto outbox = std::filesystem::temp_directory_path() / ("kvs-mail-" + Secrets::RandomId());
    MailSettings settings;
    settings.outboxDir = outbox.string();
    Mailer(settings).Send("player@example.com", "Reset", "the body");
    // The test does not create the folder itself, so listing it also shows that the mailer did.
    std::vector<std::filesystem::path> files(std::filesystem::directory_iterator(outbox), {});
    ASSERT_EQ(files.size(), 1u);
    std::ifstream in(files[0]);
    std::string mail((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(mail.find("To: player@example.com\r\n"), std::string::npos);
    // The empty line is what separates the headers from the body.
    EXPECT_NE(mail.find("\r\n\r\nthe body"), std::string::npos);
    auto permissions = std::filesystem::status(files[0]).permissions();
    // Masks out the owner's bits and requires that group and others have no permission left.
    EXPECT_EQ(permissions & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    std::filesystem::remove_all(outbox);
}

}  // namespace
}  // namespace kv::services::test
