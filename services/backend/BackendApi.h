// The calls of the back-end API, apart from HTTP: JSON object in, JSON object out, ApiError on
// refusal. Sessions are bearer tokens; only their hashes are stored.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <atomic>
#include <functional>
#include <map>
#include <string>

#include "services/backend/AccountStore.h"
#include "services/backend/BackendSettings.h"
#include "services/backend/Mailer.h"
#include "services/backend/PasswordHasher.h"
#include "services/backend/PlayerStore.h"
#include "services/backend/Secrets.h"
#include "services/common/Clock.h"
#include "services/common/RateLimiter.h"

namespace kv::services {

struct ApiCall {
    const nlohmann::json& body;
    std::string bearerToken;  // empty when the request carried none
    std::string address;      // the peer's IP address
};

class BackendApi {
public:
    BackendApi(Database& db, const Clock& clock, BackendSettings settings);

    bool HasCall(const std::string& name) const;
    // Throws ApiError; an unknown call is an InvalidRequest.
    nlohmann::json Handle(const std::string& name, const ApiCall& call);

private:
    using Handler = nlohmann::json (BackendApi::*)(const ApiCall&);

    std::string Authenticate(const ApiCall& call);
    nlohmann::json SessionFor(const Account& account, bool newlyCreated, bool withProfile);
    void CheckAttemptsAllowed(const std::string& accountKey, const std::string& address);
    void RecordFailedAttempt(const std::string& accountKey, const std::string& address);
    void DropExpiredSessionsHourly();

    nlohmann::json LoginCustomId(const ApiCall& call);
    nlohmann::json LoginEmail(const ApiCall& call);
    nlohmann::json Register(const ApiCall& call);
    nlohmann::json Recovery(const ApiCall& call);
    nlohmann::json ResetPassword(const ApiCall& call);
    nlohmann::json UserDataGet(const ApiCall& call);
    nlohmann::json UserDataUpdate(const ApiCall& call);
    nlohmann::json DisplayNameUpdate(const ApiCall& call);
    nlohmann::json StatisticsUpdate(const ApiCall& call);
    nlohmann::json LeaderboardGet(const ApiCall& call);
    nlohmann::json InventoryGet(const ApiCall& call);
    nlohmann::json CurrencySubtract(const ApiCall& call);
    nlohmann::json TimeGet(const ApiCall& call);

    const Clock& clock_;
    BackendSettings settings_;
    AccountStore accounts_;
    PlayerStore players_;
    Secrets secrets_;
    PasswordHasher hasher_;
    Mailer mailer_;
    void SlowDownIfAttacked(const std::string& accountKey);
    void CheckMayCreateAccount(const std::string& address);

    RateLimiter accountFailures_, addressFailures_;
    RateLimiter pairFailures_;  // per account and address
    RateLimiter newAccounts_;   // per address
    std::string decoyHash_;  // verified against when an e-mail is unknown, so both cases take as long
    std::map<std::string, Handler> handlers_;
    std::atomic<int64_t> nextCleanupMs_{0};
};

}  // namespace kv::services
