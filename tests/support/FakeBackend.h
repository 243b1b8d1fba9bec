#pragma once
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/LocalServer.h"

namespace kv::test {

// A stand-in for the back-end service on loopback: canned contract answers per call, a bearer
// check on the authenticated calls, and a record of what the client sent.
class FakeBackend {
public:
    static constexpr const char* kToken = "tok-9f8e7d6c5b4a";

    struct Received {
        std::string call;
        nlohmann::json body;
        std::string authorization;
    };

    FakeBackend();

    std::string address() const { return server_.Url(""); }

    void Reply(const std::string& call, int status, nlohmann::json body);
    void ReplyRaw(const std::string& call, int status, std::string body);
    std::vector<Received> received() const;
    Received last() const;

    static nlohmann::json Error(const std::string& code, const std::string& message);

private:
    struct Canned {
        int status;
        std::string body;
    };

    void Routes(httplib::Server& server);

    mutable std::mutex mutex_;
    std::map<std::string, Canned> replies_;
    std::vector<Received> received_;
    LocalServer server_;
};

}  // namespace kv::test
