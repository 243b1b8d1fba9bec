/*
 * Keeps accounts, login sessions and password reset tokens in three SQL tables. CreateSchema has
 * to run before anything else, and sessions and reset tokens refer to an existing account. Lookups
 * go by hash, e-mail or player id and give nullopt when no row matches. Uniqueness rests on the
 * table constraints, so a duplicate insert surfaces as DatabaseError, which callers turn into an
 * answer of their own.
 */
#include "services/backend/AccountStore.h"

#include <cctype>

namespace kv::services {

namespace {

// Keeps SQL NULL apart from an empty string, so an account without a password does not look like
// one with an empty hash.
std::optional<std::string> Cell(const SqlRow& row, size_t column) {
    return row.IsNull(column) ? std::nullopt : std::optional<std::string>(row.Text(column));
}

// Absent values must go in as NULL: a UNIQUE column accepts many NULLs but only one empty string,
// so a second account without an e-mail would otherwise be refused.
SqlValue Nullable(const std::optional<std::string>& value) {
    return value ? SqlValue(*value) : SqlValue(nullptr);
}

// Folds byte by byte, which suits the ASCII names that CheckDisplayName lets through: "Bob" and
// "BOB" share the key "bob".
std::string NameKey(const std::string& name) {
    std::string key = name;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

}  // namespace

AccountStore::AccountStore(Database& db) : db_(db) {}

void AccountStore::CreateSchema() {
    // Accounts come first because the other two tables reference them.
    db_.Execute(
        "CREATE TABLE IF NOT EXISTS accounts ("
        " player_id TEXT PRIMARY KEY, custom_id_hash TEXT UNIQUE, email TEXT UNIQUE, password_hash TEXT,"
        " username TEXT UNIQUE, display_name TEXT, display_name_key TEXT UNIQUE, created_ms BIGINT NOT NULL,"
        " data_version BIGINT NOT NULL DEFAULT 0)");
    db_.Execute(
        "CREATE TABLE IF NOT EXISTS sessions ("
        " token_hash TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES accounts(player_id),"
        " expires_ms BIGINT NOT NULL)");
    // Lets DeleteSessionsOf find a player's rows without scanning the table, whose primary key is
    // the token hash.
    db_.Execute("CREATE INDEX IF NOT EXISTS sessions_player ON sessions (player_id)");
    db_.Execute(
        "CREATE TABLE IF NOT EXISTS reset_tokens ("
        " token_hash TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES accounts(player_id),"
        " expires_ms BIGINT NOT NULL)");
}

// Reads columns by position, so each query passed in must select player_id, email, password_hash
// and display_name in that order.
std::optional<Account> AccountStore::FindOne(std::string_view sql, const std::string& value) {
    auto rows = db_.Query(sql, {value});
    if (rows.empty()) return std::nullopt;
    return Account{rows[0].Text(0), Cell(rows[0], 1), Cell(rows[0], 2), Cell(rows[0], 3)};
}

std::optional<Account> AccountStore::FindByCustomIdHash(const std::string& hash) {
    return FindOne("SELECT player_id, email, password_hash, display_name FROM accounts WHERE custom_id_hash = $1",
                   hash);
}

std::optional<Account> AccountStore::FindByEmail(const std::string& email) {
    return FindOne("SELECT player_id, email, password_hash, display_name FROM accounts WHERE email = $1", email);
}

std::optional<Account> AccountStore::FindById(const std::string& playerId) {
    return FindOne("SELECT player_id, email, password_hash, display_name FROM accounts WHERE player_id = $1",
                   playerId);
}

bool AccountStore::UsernameTaken(const std::string& username) {
    return !db_.Query("SELECT 1 FROM accounts WHERE username = $1", {NameKey(username)}).empty();
}

// Stores the username only in its folded form, the one UsernameTaken searches for. The display
// name stays NULL until SetDisplayName is called.
void AccountStore::Insert(const NewAccount& a) {
    std::optional<std::string> username;
    if (a.username) username = NameKey(*a.username);
    db_.Execute(
        "INSERT INTO accounts (player_id, custom_id_hash, email, password_hash, username, created_ms)"
        " VALUES ($1, $2, $3, $4, $5, $6)",
        {a.playerId, Nullable(a.customIdHash), Nullable(a.email), Nullable(a.passwordHash), Nullable(username),
         a.createdMs});
}

bool AccountStore::SetDisplayName(const std::string& playerId, const std::string& name) {
    bool set = false;
    const std::string key = NameKey(name);
    auto heldByAnother = [&] {
        auto holders = db_.Query("SELECT player_id FROM accounts WHERE display_name_key = $1", {key});
        // A player's own row does not count as a conflict, so "bob" can be changed to "Bob"
        // although both have the same key.
        return !holders.empty() && holders[0].Text(0) != playerId;
    };
    try {
        db_.Transaction([&] {
            if (heldByAnother()) return;
            db_.Execute("UPDATE accounts SET display_name = $1, display_name_key = $2 WHERE player_id = $3",
                        {name, key, playerId});
            set = true;
        });
    } catch (const DatabaseError&) {
        // Another player took the name on another connection between the check and the update.
        if (heldByAnother()) return false;
        // Nobody else holds the name, so the failure had another cause and must not be reported as
        // a taken name.
        throw;
    }
    return set;
}

void AccountStore::SetPasswordHash(const std::string& playerId, const std::string& hash) {
    db_.Execute("UPDATE accounts SET password_hash = $1 WHERE player_id = $2", {hash, playerId});
}

void AccountStore::AddSession(const std::string& tokenHash, const Session& session) {
    db_.Execute("INSERT INTO sessions (token_hash, player_id, expires_ms) VALUES ($1, $2, $3)",
                {tokenHash, session.playerId, session.expiresMs});
}

// Returns expired sessions too; the caller compares expiresMs with the clock.
std::optional<Session> AccountStore::FindSession(const std::string& tokenHash) {
    auto rows = db_.Query("SELECT player_id, expires_ms FROM sessions WHERE token_hash = $1", {tokenHash});
    if (rows.empty()) return std::nullopt;
    return Session{rows[0].Text(0), rows[0].Int(1)};
}

void AccountStore::DeleteSession(const std::string& tokenHash) {
    db_.Execute("DELETE FROM sessions WHERE token_hash = $1", {tokenHash});
}

void AccountStore::DeleteSessionsOf(const std::string& playerId) {
    db_.Execute("DELETE FROM sessions WHERE player_id = $1", {playerId});
}

// A row expires at the very millisecond in expires_ms, the same boundary that TakeResetToken and
// BackendApi::Authenticate use.
void AccountStore::DeleteExpired(int64_t nowMs) {
    db_.Execute("DELETE FROM sessions WHERE expires_ms <= $1", {nowMs});
    db_.Execute("DELETE FROM reset_tokens WHERE expires_ms <= $1", {nowMs});
}

// Session serves here only as a pair of player and expiry; no login session is created.
void AccountStore::AddResetToken(const std::string& tokenHash, const Session& owner) {
    db_.Execute("INSERT INTO reset_tokens (token_hash, player_id, expires_ms) VALUES ($1, $2, $3)",
                {tokenHash, owner.playerId, owner.expiresMs});
}

std::optional<std::string> AccountStore::TakeResetToken(const std::string& tokenHash, int64_t nowMs) {
    // One statement takes the token: of two uses at once on two connections only one gets a row.
    auto rows = db_.Query("DELETE FROM reset_tokens WHERE token_hash = $1 RETURNING player_id, expires_ms",
                          {tokenHash});
    // An expired token yields nothing, yet its row is already gone, so a second try finds no row
    // at all.
    if (rows.empty() || rows[0].Int(1) <= nowMs) return std::nullopt;
    return rows[0].Text(0);
}

}  // namespace kv::services
