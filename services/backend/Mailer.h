// Sends the account-recovery mail: through an SMTP server when one is configured, otherwise into
// an outbox folder as one message file per mail.
#pragma once

#include <string>

namespace kv::services {

struct MailSettings {
    std::string smtpUrl;       // "smtp://host:port" or "smtps://..."; empty: write to the outbox
    std::string smtpUser;
    std::string smtpPassword;  // from the environment, never from the command line
    std::string from = "no-reply@karvolin.invalid";
    std::string outboxDir = "outbox";
};

class Mailer {
public:
    explicit Mailer(MailSettings settings);

    // Throws std::runtime_error when the mail could not be handed over.
    void Send(const std::string& to, const std::string& subject, const std::string& body) const;

private:
    std::string Message(const std::string& to, const std::string& subject, const std::string& body) const;
    void SendSmtp(const std::string& to, const std::string& message) const;
    void WriteOutbox(const std::string& message) const;

    MailSettings settings_;
};

}  // namespace kv::services
