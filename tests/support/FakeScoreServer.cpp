/*
 * Plays the score service: a POST to one of four paths is decoded, recorded and answered with what
 * SetAnswer stored for that path. The record and the answers are shared between the test and the
 * server's handler under mutex_. A path without a stored answer still succeeds, with the text
 * "null".
 */
#include "tests/support/FakeScoreServer.h"

#include <httplib.h>

namespace kv::test {

FormFields DecodeForm(const std::string& body) {
    FormFields fields;
    size_t begin = 0;
    // The <= lets a trailing '&' yield one last empty field: for "a=1&" the second pass starts at
    // 4, the size, and adds an empty name and value. An empty body yields no fields.
    while (begin <= body.size() && !body.empty()) {
        size_t end = body.find('&', begin);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(begin, end - begin);
        const size_t eq = pair.find('=');
        // Splitting comes before decoding, so an escaped '&' or '=' stays inside its value:
        // "a+b=1%262" becomes "a b" and "1&2". A pair without '=' gets an empty value.
        fields.emplace_back(httplib::detail::decode_url(pair.substr(0, eq), true),
                            eq == std::string::npos ? "" : httplib::detail::decode_url(pair.substr(eq + 1), true));
        begin = end + 1;
    }
    return fields;
}

FakeScoreServer::FakeScoreServer()
    : server_([this](httplib::Server& s) {
          for (const char* path :
               {"/PostScoreKV.php", "/GetScoreKV.php", "/GetScoreCountryKV.php", "/GetDataMultiplayerKV.php"})
              s.Post(path, [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); });
      }) {}

void FakeScoreServer::SetAnswer(const std::string& path, std::string body, int status) {
    std::lock_guard lock(mutex_);
    answers_[path] = {status, std::move(body)};
}

std::vector<FakeScoreServer::Received> FakeScoreServer::Requests() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<FakeScoreServer::Received> FakeScoreServer::RequestsTo(const std::string& path) const {
    std::vector<Received> matching;
    // Requests() takes the lock and returns a copy. Locking here as well would deadlock, since the
    // mutex is not recursive.
    for (const Received& r : Requests())
        if (r.path == path) matching.push_back(r);
    return matching;
}

void FakeScoreServer::Answer(const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex_);
    received_.push_back({req.path, DecodeForm(req.body)});
    const auto it = answers_.find(req.path);
    const std::pair<int, std::string> answer =
        it == answers_.end() ? std::pair<int, std::string>{200, "null"} : it->second;
    res.status = answer.first;
    res.set_content(answer.second, "text/plain");
}

}  // namespace kv::test
