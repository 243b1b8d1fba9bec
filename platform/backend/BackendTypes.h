#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kv {

// Requests and results of the game back-end API; field names are the API's own.

struct BackendError {
    // The service's code ("NameNotAvailable" ...), or "ServiceUnreachable" when no answer came
    // and "InvalidResponse" when the answer was not the API's.
    std::string code;
    std::string message;
    long httpStatus = 0;
    // Why the transport failed, when it did.
    std::string transportError;

    // One readable line for logs: code, message, status and transport reason.
    std::string Report() const;
};

using BackendFailure = std::function<void(const BackendError&)>;
template <class Result>
using BackendSuccess = std::function<void(const Result&)>;

struct PlayerProfile {
    std::string playerId;
    std::optional<std::string> displayName;  // absent while none is set
};

struct LoginWithCustomIdRequest {
    std::string customId;
    bool createAccount = false;
    bool getPlayerProfile = false;
};

struct LoginWithEmailRequest {
    std::string email;
    std::string password;
    bool getPlayerProfile = false;
};

struct LoginResult {
    std::string playerId;
    bool newlyCreated = false;
    std::optional<PlayerProfile> profile;  // only when asked for
};

struct RegisterRequest {
    std::string email;
    std::string password;
    std::optional<std::string> username;
    bool requireBothUsernameAndEmail = false;
};

struct RegisterResult {
    std::string playerId;
};

struct SendRecoveryEmailRequest {
    std::string email;
    std::string titleId;
};

struct ResetPasswordRequest {
    std::string token;
    std::string password;
};

struct EmptyResult {};

struct GetUserDataRequest {
    std::vector<std::string> keys;  // empty: every key
};

struct UserDataRecord {
    std::string value;
    std::string lastUpdated;
};

struct GetUserDataResult {
    std::map<std::string, UserDataRecord> data;
};

struct UpdateUserDataRequest {
    std::map<std::string, std::string> data;
};

struct UpdateUserDataResult {
    long long dataVersion = 0;
};

struct UpdateDisplayNameRequest {
    std::string displayName;
};

struct UpdateDisplayNameResult {
    std::string displayName;
};

struct StatisticUpdate {
    std::string statisticName;
    long long value = 0;
    // The ticket of the charged game a tournament score is the result of; sent when not empty.
    std::string ticket;
};

struct UpdateStatisticsRequest {
    std::vector<StatisticUpdate> statistics;
};

struct GetLeaderboardRequest {
    std::string statisticName;
    int startPosition = 0;
    int maxResultsCount = 10;
};

struct LeaderboardEntry {
    int position = 0;  // 0-based, in rank order
    std::string playerId;
    std::string displayName;
    long long statValue = 0;
};

struct GetLeaderboardResult {
    std::vector<LeaderboardEntry> leaderboard;
};

struct GetInventoryResult {
    std::vector<std::string> inventory;  // each item as the JSON text the service sent
    std::map<std::string, long long> virtualCurrency;
};

struct SubtractCurrencyRequest {
    std::string virtualCurrency;
    long long amount = 0;
};

struct SubtractCurrencyResult {
    std::string virtualCurrency;
    long long balance = 0;
    // A one-time ticket for the score of the game just charged; empty when the service gave none
    // (a currency that is not the tournament's, or outside the tournament window).
    std::string ticket;
};

struct GetServerTimeResult {
    std::chrono::system_clock::time_point time;  // UTC
};

}  // namespace kv
