/*
 * Composes one plain-text mail and hands it over by one of two ways. An empty smtpUrl makes Send
 * write the message to a new file in the outbox folder; otherwise libcurl uploads it to the
 * server. Both ways block the caller until done and report failure by throwing std::runtime_error.
 */
#include "services/backend/Mailer.h"

#include <curl/curl.h>
#include <algorithm>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "services/backend/Secrets.h"

namespace kv::services {

namespace {

// Read position in a message it does not own: the string must outlive the transfer.
struct Upload {
    const std::string& data;
    size_t offset = 0;
};

// libcurl calls this until it returns 0, which ends the mail. With a 40-byte buffer, a 100-byte
// message goes out as 40, 40 and 20 bytes, then 0.
size_t ReadUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* upload = static_cast<Upload*>(user);
    size_t n = std::min(size * count, upload->data.size() - upload->offset);
    std::copy_n(upload->data.data() + upload->offset, n, buffer);
    upload->offset += n;
    return n;
}

}  // namespace

Mailer::Mailer(MailSettings settings) : settings_(std::move(settings)) {}

std::string Mailer::Message(const std::string& to, const std::string& subject, const std::string& body) const {
    // The empty line made by the double CRLF ends the headers; what follows it is the text.
    return "From: " + settings_.from + "\r\nTo: " + to + "\r\nSubject: " + subject +
           "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + body + "\r\n";
}

void Mailer::Send(const std::string& to, const std::string& subject, const std::string& body) const {
    std::string message = Message(to, subject, body);
    if (settings_.smtpUrl.empty()) WriteOutbox(message);
    else SendSmtp(to, message);
}

void Mailer::SendSmtp(const std::string& to, const std::string& message) const {
    CURL* curl = curl_easy_init();
    if (!curl) throw std::runtime_error("cannot start the mail transfer");
    Upload upload{message};
    // libcurl keeps only a pointer to this list, so it is freed after the transfer, not once the
    // option is set.
    curl_slist* recipients = curl_slist_append(nullptr, ("<" + to + ">").c_str());
    std::string from = "<" + settings_.from + ">";
    curl_easy_setopt(curl, CURLOPT_URL, settings_.smtpUrl.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    // The limit in seconds covers the whole transfer, so an unresponsive server cannot hold the
    // caller for longer.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
    // A password never crosses the network in the clear: TLS is required whenever one is set.
    if (!settings_.smtpUser.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, settings_.smtpUser.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, settings_.smtpPassword.c_str());
        curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    }
    CURLcode result = curl_easy_perform(curl);
    // Both are released before the result is checked, so the throw below leaks neither.
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    if (result != CURLE_OK) throw std::runtime_error(std::string("mail not sent: ") + curl_easy_strerror(result));
}

void Mailer::WriteOutbox(const std::string& message) const {
    std::filesystem::create_directories(settings_.outboxDir);
    auto path = std::filesystem::path(settings_.outboxDir) / (Secrets::RandomId() + ".eml");
    // The mail holds a live reset link: only the service's user may read it.
    mode_t previous = umask(077);
    std::ofstream out(path, std::ios::binary);
    umask(previous);
    out << message;
    // A failed open or write leaves the stream in a failed state, so this one check after the
    // flush covers all three steps.
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace kv::services
