// A player's user data, statistics and virtual currency in the database.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "services/common/Database.h"

namespace kv::services {

struct UserDataEntry {
    std::string key;
    std::string value;
    int64_t updatedMs = 0;
};

struct LeaderboardEntry {
    std::string playerId;
    std::string displayName;
    int64_t value = 0;
};

enum class Aggregation { Best, Last, Sum };

class PlayerStore {
public:
    explicit PlayerStore(Database& db);

    void CreateSchema();

    std::vector<UserDataEntry> UserData(const std::string& playerId);
    // Writes or (for a missing value) removes each key; answers the player's new data version.
    int64_t UpdateUserData(const std::string& playerId, const std::map<std::string, std::optional<std::string>>& data,
                           int64_t nowMs);

    void UpdateStatistic(const std::string& playerId, const std::string& name, int64_t value, Aggregation aggregation,
                         int64_t nowMs);
    // The names of the statistics the player has.
    std::set<std::string> StatisticNames(const std::string& playerId);
    std::vector<LeaderboardEntry> Leaderboard(const std::string& name, int64_t start, int64_t count);

    // The balance after the daily refill: refillAmount once per server day, never accumulated.
    int64_t Balance(const std::string& playerId, const std::string& code, int64_t refillAmount, int64_t day);
    // Takes amount when the balance covers it; answers the new balance, or nothing when it does not.
    std::optional<int64_t> Subtract(const std::string& playerId, const std::string& code, int64_t amount,
                                    int64_t refillAmount, int64_t day);

private:
    int64_t RefilledBalance(const std::string& playerId, const std::string& code, int64_t refillAmount, int64_t day);

    Database& db_;
};

}  // namespace kv::services
