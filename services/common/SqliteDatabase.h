// SQLite storage: one connection in WAL mode, statements prepared once and reused. A background
// connection copies the WAL back into the database, so commits rarely find a checkpoint to do.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "services/common/Database.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kv::services {

class SqliteDatabase : public Database {
public:
    explicit SqliteDatabase(const std::string& path);
    ~SqliteDatabase() override;

    std::vector<SqlRow> Query(std::string_view sql, const std::vector<SqlValue>& params) override;
    int64_t Execute(std::string_view sql, const std::vector<SqlValue>& params) override;
    void Transaction(const std::function<void()>& work) override;
    std::string Kind() const override { return "sqlite"; }

private:
    sqlite3_stmt* Prepared(std::string_view sql);
    void Bind(sqlite3_stmt* statement, const std::vector<SqlValue>& params);
    void Run(std::string_view sql);
    [[noreturn]] void Fail(const std::string& what);
    void CheckpointLoop(std::string path);

    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
    std::recursive_mutex mutex_;

    std::mutex stopMutex_;
    std::condition_variable stopSignal_;
    bool stopping_ = false;
    std::thread checkpointer_;
};

}  // namespace kv::services
