#pragma once
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/LocalServer.h"

namespace kv::test {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// Form fields in the order they were sent.
FormFields DecodeForm(const std::string& body);

// The four score paths with set answers; it records every form it was sent.
class FakeScoreServer {
public:
    struct Received {
        std::string path;
        FormFields fields;
    };

    FakeScoreServer();

    void SetAnswer(const std::string& path, std::string body, int status = 200);
    std::vector<Received> Requests() const;
    std::vector<Received> RequestsTo(const std::string& path) const;
    std::string Base() const { return server_.Url(""); }

private:
    void Answer(const httplib::Request& req, httplib::Response& res);

    mutable std::mutex mutex_;
    std::map<std::string, std::pair<int, std::string>> answers_;
    std::vector<Received> received_;
    LocalServer server_;
};

}  // namespace kv::test
