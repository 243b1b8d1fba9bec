/*
 * Holds what the storage backends share: checked reading of result cells, a plain way to run one
 * statement many times, and the choice of backend from the target's prefix.
 */
#include "services/common/Database.h"

#include <charconv>

#include "services/common/PostgresDatabase.h"
#include "services/common/SqliteDatabase.h"

namespace kv::services {

// A null cell raises DatabaseError, while a column beyond the row raises std::out_of_range from
// at.
const std::string& SqlRow::Text(size_t column) const {
    const auto& cell = cells.at(column);
    if (!cell) throw DatabaseError("column " + std::to_string(column) + " is null");
    return *cell;
}

int64_t SqlRow::Int(size_t column) const {
    const std::string& text = Text(column);
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole cell must be one number within 64 bits: "42" passes, while "42x", "+42", an empty
    // text and an overflow all throw.
    if (error != std::errc() || end != text.data() + text.size())
        throw DatabaseError("column " + std::to_string(column) + " is not an integer");
    return value;
}

// Fallback that runs the queries one by one; when one throws, the answers gathered so far are lost
// with it.
std::vector<std::vector<SqlRow>> Database::QueryMany(std::string_view sql,
                                                    const std::vector<std::vector<SqlValue>>& paramLists) {
    std::vector<std::vector<SqlRow>> answers;
    answers.reserve(paramLists.size());
    for (const auto& params : paramLists) answers.push_back(Query(sql, params));
    return answers;
}

std::unique_ptr<Database> Database::Open(const std::string& target, size_t connections) {
    if (target.starts_with("postgresql://") || target.starts_with("postgres://"))
        return std::make_unique<PostgresDatabase>(target, connections);
    return std::make_unique<SqliteDatabase>(target);
}

}  // namespace kv::services
