#pragma once
#include <httplib.h>

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tests/web/support/LocalServer.h"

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

    FakeBackend() : server_([this](httplib::Server& s) { Routes(s); }) {}

    std::string address() const { return server_.Url(""); }

    void Reply(const std::string& call, int status, nlohmann::json body) {
        std::lock_guard lock(mutex_);
        replies_[call] = {status, body.dump()};
    }
    void ReplyRaw(const std::string& call, int status, std::string body) {
        std::lock_guard lock(mutex_);
        replies_[call] = {status, std::move(body)};
    }
    std::vector<Received> received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    Received last() const {
        std::lock_guard lock(mutex_);
        return received_.empty() ? Received{} : received_.back();
    }

    static nlohmann::json Error(const std::string& code, const std::string& message) {
        return {{"error", {{"code", code}, {"message", message}}}};
    }

private:
    struct Canned {
        int status;
        std::string body;
    };

    void Routes(httplib::Server& server) {
        server.Post(R"(/api/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string call = req.matches[1];
            const std::string authorization = req.get_header_value("Authorization");
            std::lock_guard lock(mutex_);
            received_.push_back({call, nlohmann::json::parse(req.body, nullptr, false), authorization});
            if (kOpenCalls.count(call) == 0 && authorization != std::string("Bearer ") + kToken) {
                res.status = 401;
                res.set_content(Error("NotAuthenticated", "Log in first").dump(), "application/json");
                return;
            }
            auto canned = replies_.find(call);
            if (canned == replies_.end()) {
                res.status = 404;
                res.set_content(Error("InvalidRequest", "Unknown call").dump(), "application/json");
                return;
            }
            res.status = canned->second.status;
            res.set_content(canned->second.body, "application/json");
        });
    }

    inline static const std::set<std::string> kOpenCalls = {"login/custom-id", "login/email", "register",
                                                             "account/recovery", "account/reset-password", "time/get"};
    mutable std::mutex mutex_;
    std::map<std::string, Canned> replies_;
    std::vector<Received> received_;
    LocalServer server_;
};

}  // namespace kv::test
