#include "services/common/SqliteDatabase.h"

#include <sqlite3.h>

namespace kv::services {

namespace {

// Resets a statement when a step loop ends, however it ends.
struct StatementReset {
    sqlite3_stmt* statement;
    ~StatementReset() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

}  // namespace

SqliteDatabase::SqliteDatabase(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError("cannot open " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, 5000);
    Run("PRAGMA journal_mode=WAL");
    // Every commit reaches the disk before it is answered, so an acknowledged write survives a power
    // loss too; grouped commits keep the cost at one flush per group.
    Run("PRAGMA synchronous=FULL");
    Run("PRAGMA foreign_keys=ON");
    // The checkpoint thread copies the WAL back; a commit only does it itself (flushing the disk
    // while every writer waits) when that thread has fallen far behind.
    Run("PRAGMA wal_autocheckpoint=32768");
    checkpointer_ = std::thread(&SqliteDatabase::CheckpointLoop, this, path);
}

void SqliteDatabase::CheckpointLoop(std::string path) {
    // The log starts over from its beginning only after a checkpoint that copied all of it, which
    // never happens while commits keep coming. So: copy alongside the commits until little is
    // left, then hold commits back for the short last pass.
    constexpr int kRestartFrames = 4096;  // 16 MiB of log
    constexpr int kTailFrames = 256;
    sqlite3* db = nullptr;
    // A connection that has not read the database yet does not know it is in WAL mode, and its
    // checkpoints would do nothing.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK) {
        std::unique_lock lock(stopMutex_);
        while (!stopSignal_.wait_for(lock, std::chrono::milliseconds(50), [this] { return stopping_; })) {
            int frames = 0, copied = 0;
            // PASSIVE never blocks a commit; what it cannot copy now waits for the next round.
            if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied) != SQLITE_OK)
                continue;
            if (frames < kRestartFrames || frames - copied > kTailFrames) continue;
            std::lock_guard hold(mutex_);
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        }
    }
    sqlite3_close(db);
}

SqliteDatabase::~SqliteDatabase() {
    {
        std::lock_guard lock(stopMutex_);
        stopping_ = true;
    }
    stopSignal_.notify_all();
    checkpointer_.join();
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
}

void SqliteDatabase::Fail(const std::string& what) { throw DatabaseError(what + ": " + sqlite3_errmsg(db_)); }

void SqliteDatabase::Run(std::string_view sql) {
    std::lock_guard lock(mutex_);
    char* message = nullptr;
    if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw DatabaseError(std::string(sql) + ": " + text);
    }
}

sqlite3_stmt* SqliteDatabase::Prepared(std::string_view sql) {
    auto found = statements_.find(sql);
    if (found != statements_.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                           nullptr) != SQLITE_OK)
        Fail("prepare");
    statements_.emplace(std::string(sql), statement);
    return statement;
}

void SqliteDatabase::Bind(sqlite3_stmt* statement, const std::vector<SqlValue>& params) {
    for (size_t i = 0; i < params.size(); ++i) {
        // Parameters are named $1..$n so both storages read the same SQL.
        int index = sqlite3_bind_parameter_index(statement, ("$" + std::to_string(i + 1)).c_str());
        if (index == 0) continue;
        int rc = std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::nullptr_t>) return sqlite3_bind_null(statement, index);
                else if constexpr (std::is_same_v<T, int64_t>) return sqlite3_bind_int64(statement, index, value);
                else return sqlite3_bind_text(statement, index, value.data(), static_cast<int>(value.size()),
                                              SQLITE_TRANSIENT);
            },
            params[i]);
        if (rc != SQLITE_OK) Fail("bind");
    }
}

std::vector<SqlRow> SqliteDatabase::Query(std::string_view sql, const std::vector<SqlValue>& params) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = Prepared(sql);
    StatementReset reset{statement};
    Bind(statement, params);
    std::vector<SqlRow> rows;
    int columns = sqlite3_column_count(statement);
    for (;;) {
        int rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) Fail("step");
        SqlRow row;
        row.cells.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
                row.cells.emplace_back(std::nullopt);
                continue;
            }
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            row.cells.emplace_back(std::string(text, sqlite3_column_bytes(statement, c)));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

int64_t SqliteDatabase::Execute(std::string_view sql, const std::vector<SqlValue>& params) {
    std::lock_guard lock(mutex_);
    Query(sql, params);
    return sqlite3_changes64(db_);
}

void SqliteDatabase::Transaction(const std::function<void()>& work) {
    std::lock_guard lock(mutex_);
    Run("BEGIN IMMEDIATE");
    try {
        work();
        Run("COMMIT");
    } catch (...) {
        // A failed COMMIT leaves the transaction open; it must not block every later one.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace kv::services
