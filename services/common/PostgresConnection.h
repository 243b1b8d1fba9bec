// One libpq connection: statements prepared once per session, and the session opened again when
// the server has dropped it (outside a transaction only: the work of a lost one is gone).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "services/common/Database.h"

struct pg_conn;

namespace kv::services {

class PostgresConnection {
public:
    explicit PostgresConnection(const std::string& url);
    ~PostgresConnection();
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    std::vector<SqlRow> Run(std::string_view sql, const std::vector<SqlValue>& params, int64_t* changed);
    // Sends every run before reading the answers (pipeline mode); throws the first error.
    std::vector<std::vector<SqlRow>> RunMany(std::string_view sql, const std::vector<std::vector<SqlValue>>& paramLists);
    void Begin();
    void Commit();
    // Ends a failed transaction; a lost session needs nothing.
    void Rollback();
    bool InTransaction() const { return inTransaction_; }

private:
    const std::string& StatementName(std::string_view sql);
    void Plain(const char* sql);
    void ReconnectIfLost();

    pg_conn* conn_ = nullptr;
    std::map<std::string, std::string, std::less<>> statements_;
    bool inTransaction_ = false;
};

}  // namespace kv::services
