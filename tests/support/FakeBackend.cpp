/*
 * Answers POSTs under /api/ with replies that a test stored beforehand, keyed by the rest of the
 * path. The handler runs on the server's side while the test stores replies and reads the record
 * from its own thread, so both sides take mutex_. A request is recorded before it is judged, so
 * refused and unknown calls show up in the record too.
 */
#include "tests/support/FakeBackend.h"

#include <httplib.h>

#include <set>

namespace kv::test {

namespace {
const std::set<std::string> kOpenCalls = {"login/custom-id", "login/email",            "register",
                                          "account/recovery", "account/reset-password", "time/get"};
}

// The server starts listening while this member is being built. It is declared last, so the mutex,
// replies and record exist before the first request and outlive the server.
FakeBackend::FakeBackend() : server_([this](httplib::Server& s) { Routes(s); }) {}

void FakeBackend::Reply(const std::string& call, int status, nlohmann::json body) {
    std::lock_guard lock(mutex_);
    // A second reply for the same call replaces the first; a stored reply is not used up by being
    // sent.
    replies_[call] = {status, body.dump()};
}

void FakeBackend::ReplyRaw(const std::string& call, int status, std::string body) {
    std::lock_guard lock(mutex_);
    replies_[call] = {status, std::move(body)};
}

std::vector<FakeBackend::Received> FakeBackend::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

FakeBackend::Received FakeBackend::last() const {
    std::lock_guard lock(mutex_);
    return received_.empty() ? Received{} : received_.back();
}

nlohmann::json FakeBackend::Error(const std::string& code, const std::string& message) {
    return {{"error", {{"code", code}, {"message", message}}}};
}

void FakeBackend::Routes(httplib::Server& server) {
    // The group takes the slashes too: /api/login/email gives the call "login/email".
    server.Post(R"(/api/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string call = req.matches[1];
        const std::string authorization = req.get_header_value("Authorization");
        std::lock_guard lock(mutex_);
        // With exceptions off, a body that is not JSON is recorded as a discarded value instead of
        // throwing inside the handler.
        received_.push_back({call, nlohmann::json::parse(req.body, nullptr, false), authorization});
        // The token check comes before the lookup, so an unknown call without the token gets 401,
        // not 404.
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

}  // namespace kv::test
