// PostgreSQL storage through libpq: a pool of connections opened on demand, so requests and
// transactions run side by side. A transaction keeps its connection for the thread that runs it;
// statements outside one borrow any free connection.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "services/common/Database.h"

namespace kv::services {

class PostgresConnection;

class PostgresDatabase : public Database {
public:
    static constexpr size_t kDefaultPoolSize = 16;

    explicit PostgresDatabase(const std::string& url, size_t poolSize = kDefaultPoolSize);
    ~PostgresDatabase() override;

    std::vector<SqlRow> Query(std::string_view sql, const std::vector<SqlValue>& params) override;
    int64_t Execute(std::string_view sql, const std::vector<SqlValue>& params) override;
    std::vector<std::vector<SqlRow>> QueryMany(std::string_view sql,
                                               const std::vector<std::vector<SqlValue>>& paramLists) override;
    void Transaction(const std::function<void()>& work) override;
    std::string Kind() const override { return "postgresql"; }
    size_t OpenConnections() const;

private:
    // A free connection, opened when every open one is busy and the pool has room.
    std::unique_ptr<PostgresConnection> Borrow();
    void GiveBack(std::unique_ptr<PostgresConnection> connection);
    // The connection of the transaction this thread is in, if any.
    PostgresConnection* Bound() const;
    std::vector<SqlRow> Run(std::string_view sql, const std::vector<SqlValue>& params, int64_t* changed);
    // Runs use on this thread's transaction's connection, or on a borrowed one.
    template <class Use>
    auto OnConnection(Use use);

    const std::string url_;
    const size_t poolSize_;
    mutable std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<PostgresConnection>> idle_;
    size_t open_ = 0;
};

}  // namespace kv::services
