// SQLite storage: one connection in WAL mode, statements prepared once and reused.
#pragma once

#include <map>
#include <mutex>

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

    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
    std::recursive_mutex mutex_;
};

}  // namespace kv::services
