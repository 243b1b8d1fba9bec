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

struct StatisticWrite {
    std::string name;
    int64_t value = 0;
    Aggregation aggregation = Aggregation::Last;
    // The hash of the ticket this write spends, for statistics that take one.
    std::optional<std::string> ticketHash;
};

// A one-time ticket handed out with a charged game.
struct TicketGrant {
    std::string ticketHash;
    int64_t expiresMs = 0;
};

class PlayerStore {
public:
    explicit PlayerStore(Database& db);

    void CreateSchema();

    std::vector<UserDataEntry> UserData(const std::string& playerId);
    // Writes or (for a missing value) removes each key; answers the player's new data version.
    int64_t UpdateUserData(const std::string& playerId, const std::map<std::string, std::optional<std::string>>& data,
                           int64_t nowMs);

    // Applies every write or none: false, with nothing changed, when a write names a ticket that is
    // not an unused, unexpired ticket of this player. A ticket is spent by the write that names it.
    bool UpdateStatistics(const std::string& playerId, const std::vector<StatisticWrite>& writes, int64_t nowMs);
    // The names of the statistics the player has.
    std::set<std::string> StatisticNames(const std::string& playerId);
    std::vector<LeaderboardEntry> Leaderboard(const std::string& name, int64_t start, int64_t count);

    // The balance after the daily refill: refillAmount once per server day, never accumulated.
    int64_t Balance(const std::string& playerId, const std::string& code, int64_t refillAmount, int64_t day);
    // Takes amount when the balance covers it, and keeps the ticket given with it; answers the new
    // balance, or nothing (and keeps nothing) when it does not. Safe against concurrent charges from
    // other processes on the same database: the balance never goes below zero.
    std::optional<int64_t> Subtract(const std::string& playerId, const std::string& code, int64_t amount,
                                    int64_t refillAmount, int64_t day, const std::optional<TicketGrant>& ticket,
                                    int64_t nowMs);

private:
    void WriteStatistic(const std::string& playerId, const StatisticWrite& write, int64_t nowMs);
    int64_t RefilledBalance(const std::string& playerId, const std::string& code, int64_t refillAmount, int64_t day);

    Database& db_;
};

}  // namespace kv::services
