// PostgreSQL storage through libpq: one connection, statements prepared once per connection, and a
// new connection when the server has dropped the old one.
#pragma once

#include <map>
#include <mutex>

#include "services/common/Database.h"

struct pg_conn;

namespace kv::services {

class PostgresDatabase : public Database {
public:
    explicit PostgresDatabase(const std::string& url);
    ~PostgresDatabase() override;

    std::vector<SqlRow> Query(std::string_view sql, const std::vector<SqlValue>& params) override;
    int64_t Execute(std::string_view sql, const std::vector<SqlValue>& params) override;
    void Transaction(const std::function<void()>& work) override;
    std::string Kind() const override { return "postgresql"; }

private:
    const std::string& StatementName(std::string_view sql);
    std::vector<SqlRow> Run(std::string_view sql, const std::vector<SqlValue>& params, int64_t* changed);
    void Plain(const char* sql);
    void ReconnectIfLost();

    pg_conn* conn_ = nullptr;
    std::map<std::string, std::string, std::less<>> statements_;
    std::recursive_mutex mutex_;
    bool inTransaction_ = false;
};

}  // namespace kv::services
