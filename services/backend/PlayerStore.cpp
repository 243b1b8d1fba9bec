/*
 * Keeps user data, statistics, daily currency and score tickets in SQL tables keyed to accounts.
 * Rules that concurrent callers could break sit inside single conditional statements, and steps
 * that belong together share a transaction. Tickets link two paths: Subtract stores one with a
 * successful charge, and UpdateStatistics deletes it when a write spends it. Times and day numbers
 * come from the caller, so nothing here reads a clock.
 */
#include "services/backend/PlayerStore.h"

#include <limits>

namespace kv::services {

PlayerStore::PlayerStore(Database& db) : db_(db) {}

// Can be run at each start, but an existing table is left as it is: a column changed here does not
// reach a database that already has the table.
void PlayerStore::CreateSchema() {
    db_.Execute(
        "CREATE TABLE IF NOT EXISTS user_data ("
        " player_id TEXT NOT NULL REFERENCES accounts(player_id), data_key TEXT NOT NULL, value TEXT NOT NULL,"
        " updated_ms BIGINT NOT NULL, PRIMARY KEY (player_id, data_key))");
    db_.Execute(
        "CREATE TABLE IF NOT EXISTS statistics ("
        " player_id TEXT NOT NULL REFERENCES accounts(player_id), name TEXT NOT NULL, value BIGINT NOT NULL,"
        " reached_ms BIGINT NOT NULL, PRIMARY KEY (player_id, name))");
    // The columns follow the ORDER BY of Leaderboard, so a page can be read in index order; change
    // the two together.
    db_.Execute("CREATE INDEX IF NOT EXISTS statistics_rank ON statistics (name, value DESC, reached_ms, player_id)");
    db_.Execute(
        "CREATE TABLE IF NOT EXISTS currency ("
        " player_id TEXT NOT NULL REFERENCES accounts(player_id), code TEXT NOT NULL, balance BIGINT NOT NULL,"
        " refill_day BIGINT NOT NULL, PRIMARY KEY (player_id, code))");
    db_.Execute(
        "CREATE TABLE IF NOT EXISTS score_tickets ("
        " ticket_hash TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES accounts(player_id),"
        " expires_ms BIGINT NOT NULL)");
    db_.Execute("CREATE INDEX IF NOT EXISTS score_tickets_expiry ON score_tickets (expires_ms)");
}

std::vector<UserDataEntry> PlayerStore::UserData(const std::string& playerId) {
    std::vector<UserDataEntry> entries;
    for (const SqlRow& row : db_.Query(
             "SELECT data_key, value, updated_ms FROM user_data WHERE player_id = $1 ORDER BY data_key", {playerId}))
        entries.push_back({row.Text(0), row.Text(1), row.Int(2)});
    return entries;
}

int64_t PlayerStore::UpdateUserData(const std::string& playerId,
                                    const std::map<std::string, std::optional<std::string>>& data, int64_t nowMs) {
    int64_t version = 0;
    db_.Transaction([&] {
        for (const auto& [key, value] : data) {
            // A missing value removes the key, whereas an empty string is stored like other text.
            if (!value) {
                db_.Execute("DELETE FROM user_data WHERE player_id = $1 AND data_key = $2", {playerId, key});
                continue;
            }
            db_.Execute(
                "INSERT INTO user_data (player_id, data_key, value, updated_ms) VALUES ($1, $2, $3, $4)"
                " ON CONFLICT (player_id, data_key) DO UPDATE SET value = excluded.value,"
                " updated_ms = excluded.updated_ms",
                {playerId, key, *value, nowMs});
        }
        // The version rises once per call, however many keys it carries, and even if no key
        // changed. Reading it back inside the transaction gives the number belonging to this
        // update.
        db_.Execute("UPDATE accounts SET data_version = data_version + 1 WHERE player_id = $1", {playerId});
        version = db_.Query("SELECT data_version FROM accounts WHERE player_id = $1", {playerId}).at(0).Int(0);
    });
    return version;
}

namespace {
// Leaves the transaction by exception, so that writes already made in it are undone;
// UpdateStatistics turns it into false.
struct TicketRefused {};
}  // namespace

// Writes run in order, each spending its ticket before it stores its value. If the first of two
// writes succeeds and the second names a spent ticket, the first is undone too. Two writes naming
// the same ticket are refused for the same reason: the second finds no row to delete.
bool PlayerStore::UpdateStatistics(const std::string& playerId, const std::vector<StatisticWrite>& writes,
                                   int64_t nowMs) {
    try {
        db_.Transaction([&] {
            for (const StatisticWrite& write : writes) {
                // Deleting the row is the spending: of two concurrent spends only one deletes it.
                if (write.ticketHash &&
                    db_.Execute("DELETE FROM score_tickets WHERE ticket_hash = $1 AND player_id = $2 AND expires_ms > $3",
                                {*write.ticketHash, playerId, nowMs}) != 1)
                    throw TicketRefused{};
                WriteStatistic(playerId, write, nowMs);
            }
        });
    } catch (const TicketRefused&) {
        return false;
    }
    return true;
}

// Each write is one statement that reads the old value under the row's lock, so writes of one
// player on other connections or other instances never lose one another.
void PlayerStore::WriteStatistic(const std::string& playerId, const StatisticWrite& write, int64_t nowMs) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max(), kMin = std::numeric_limits<int64_t>::min();
    static const std::string insert =
        "INSERT INTO statistics (player_id, name, value, reached_ms) VALUES ($1, $2, $3, $4)"
        " ON CONFLICT (player_id, name) DO UPDATE SET ";
    // An unchanged value keeps its place among equals.
    auto keepReachedIfSame = [](const std::string& next) {
        // In the update, statistics.value is still the old value. With 50 reached at time 10,
        // another 50 at time 20 keeps time 10, while 60 takes time 20.
        return "value = " + next + ", reached_ms = CASE WHEN " + next +
               " = statistics.value THEN statistics.reached_ms ELSE excluded.reached_ms END";
    };
    switch (write.aggregation) {
    case Aggregation::Best:
        // A lower or equal value updates nothing, so the earlier time stands: with 80 stored, 70
        // and 80 change nothing and 90 replaces both value and time.
        db_.Execute(insert + "value = excluded.value, reached_ms = excluded.reached_ms"
                             " WHERE excluded.value > statistics.value",
                    {playerId, write.name, write.value, nowMs});
        return;
    case Aggregation::Last:
        db_.Execute(insert + keepReachedIfSame("excluded.value"), {playerId, write.name, write.value, nowMs});
        return;
    case Aggregation::Sum: {
        // Sums stop at the ends of the range; the bound is worked out here so the database never
        // computes a sum that overflows.
        static const std::string up = insert + keepReachedIfSame(
            "CASE WHEN statistics.value > $5 THEN $6 ELSE statistics.value + excluded.value END");
        static const std::string down = insert + keepReachedIfSame(
            "CASE WHEN statistics.value < $5 THEN $6 ELSE statistics.value + excluded.value END");
        // The sign picks the end that could be passed, which also keeps the subtraction below in
        // range. Adding 10 gives the bound kMax - 10: a stored kMax - 3 lies above it and becomes
        // kMax. Adding -10 gives kMin + 10, and a stored value below that becomes kMin.
        const bool rising = write.value >= 0;
        db_.Execute(rising ? up : down, {playerId, write.name, write.value, nowMs,
                                         rising ? kMax - write.value : kMin - write.value, rising ? kMax : kMin});
        return;
    }
    }
}

// start counts from zero: start 20 with count 10 answers places 21 to 30. Among equal values the
// earlier time ranks first, and the player id settles what remains, so the order is fixed and
// pages of unchanged data do not overlap. A player without a display name gets an empty one.
std::vector<LeaderboardEntry> PlayerStore::Leaderboard(const std::string& name, int64_t start, int64_t count) {
    std::vector<LeaderboardEntry> entries;
    for (const SqlRow& row : db_.Query(
             "SELECT s.player_id, COALESCE(a.display_name, ''), s.value FROM statistics s"
             " JOIN accounts a ON a.player_id = s.player_id WHERE s.name = $1"
             " ORDER BY s.value DESC, s.reached_ms, s.player_id LIMIT $2 OFFSET $3",
             {name, count, start}))
        entries.push_back({row.Text(0), row.Text(1), row.Int(2)});
    return entries;
}

// The refill and the charge are each one conditional statement, so two services on one database
// cannot both refill a spent day nor both spend the last game.
int64_t PlayerStore::RefilledBalance(const std::string& playerId, const std::string& code, int64_t refillAmount,
                                     int64_t day) {
    // The first use inserts a full balance; later only a newer day resets it. With a refill of 5,
    // a balance of 2 left on day 100 becomes 5 on day 101, not 7, and further calls on day 101
    // leave it alone.
    db_.Execute(
        "INSERT INTO currency (player_id, code, balance, refill_day) VALUES ($1, $2, $3, $4)"
        " ON CONFLICT (player_id, code) DO UPDATE SET balance = excluded.balance, refill_day = excluded.refill_day"
        " WHERE currency.refill_day < excluded.refill_day",
        {playerId, code, refillAmount, day});
    return db_.Query("SELECT balance FROM currency WHERE player_id = $1 AND code = $2", {playerId, code}).at(0).Int(0);
}

int64_t PlayerStore::Balance(const std::string& playerId, const std::string& code, int64_t refillAmount, int64_t day) {
    int64_t balance = 0;
    db_.Transaction([&] { balance = RefilledBalance(playerId, code, refillAmount, day); });
    return balance;
}

std::optional<int64_t> PlayerStore::Subtract(const std::string& playerId, const std::string& code, int64_t amount,
                                             int64_t refillAmount, int64_t day,
                                             const std::optional<TicketGrant>& ticket, int64_t nowMs) {
    std::optional<int64_t> balance;
    db_.Transaction([&] {
        // Must come before the charge: it creates a missing row and brings in today's refill, so
        // the condition below tests the current balance.
        RefilledBalance(playerId, code, refillAmount, day);
        auto rows = db_.Query(
            "UPDATE currency SET balance = balance - $1 WHERE player_id = $2 AND code = $3 AND balance >= $1"
            " RETURNING balance",
            {amount, playerId, code});
        // Too low a balance ends the transaction normally: the refill stays, no ticket is stored,
        // and the caller gets nothing.
        if (rows.empty()) return;
        balance = rows[0].Int(0);
        if (!ticket) return;
        // Clears expired tickets of all players. A ticket whose expiry equals nowMs goes here and
        // is also refused by UpdateStatistics, so both agree on the last valid moment.
        db_.Execute("DELETE FROM score_tickets WHERE expires_ms <= $1", {nowMs});
        // Shares the transaction with the charge, so a failed insert does not leave a player
        // charged without a ticket.
        db_.Execute("INSERT INTO score_tickets (ticket_hash, player_id, expires_ms) VALUES ($1, $2, $3)",
                    {ticket->ticketHash, playerId, ticket->expiresMs});
    });
    return balance;
}

std::set<std::string> PlayerStore::StatisticNames(const std::string& playerId) {
    std::set<std::string> names;
    for (const SqlRow& row : db_.Query("SELECT name FROM statistics WHERE player_id = $1", {playerId}))
        names.insert(row.Text(0));
    return names;
}

}  // namespace kv::services
