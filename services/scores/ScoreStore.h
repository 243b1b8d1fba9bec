// Score records in the database, one row per (table, idUser).
#pragma once

#include <string>
#include <vector>

#include "services/common/Database.h"
#include "services/scores/ScoreRecord.h"

namespace kv::services {

class ScoreStore {
public:
    explicit ScoreStore(Database& db);

    void CreateSchema();
    std::vector<ScoreRecord> LoadTable(const std::string& table);
    void Save(const std::string& table, const ScoreRecord& record);

private:
    Database& db_;
};

}  // namespace kv::services
