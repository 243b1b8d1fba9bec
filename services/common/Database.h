// The one storage interface of the services: SQL with numbered parameters ($1, $2, ...) that are
// always bound, never spliced into the text, and transactions around a unit of work.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kv::services {

using SqlValue = std::variant<std::nullptr_t, int64_t, std::string>;

struct SqlRow {
    std::vector<std::optional<std::string>> cells;

    bool IsNull(size_t column) const { return !cells.at(column).has_value(); }
    const std::string& Text(size_t column) const;
    int64_t Int(size_t column) const;
};

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Database {
public:
    virtual ~Database() = default;

    // Both throw DatabaseError; Execute answers the number of rows changed.
    virtual std::vector<SqlRow> Query(std::string_view sql, const std::vector<SqlValue>& params = {}) = 0;
    virtual int64_t Execute(std::string_view sql, const std::vector<SqlValue>& params = {}) = 0;
    // One statement run once per parameter list, in order; answers the rows of each run. PostgreSQL
    // sends them all before reading any answer (one round trip instead of one per run).
    virtual std::vector<std::vector<SqlRow>> QueryMany(std::string_view sql,
                                                       const std::vector<std::vector<SqlValue>>& paramLists);

    // Runs work inside one transaction: committed when it returns, rolled back when it throws.
    // Work inside work joins the outer transaction. SQLite runs one transaction at a time (other
    // threads wait); PostgreSQL runs them side by side on connections of its pool, so a unit that
    // reads and then writes must lock or check in its own statements.
    virtual void Transaction(const std::function<void()>& work) = 0;

    virtual std::string Kind() const = 0;

    // "postgresql://..." or "postgres://..." opens PostgreSQL with up to `connections` connections;
    // anything else is a SQLite file.
    static std::unique_ptr<Database> Open(const std::string& target, size_t connections = 16);
};

}  // namespace kv::services
