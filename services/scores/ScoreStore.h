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
    // Adds a post to the stored record in one statement, so writers on other connections or other
    // instances never lose each other's counts: counts are added, the best score kept (with the
    // sequence `seq` when the post beats it), name, avatar and country replaced. Answers the
    // stored record with its new version.
    ScoreRecord Merge(const std::string& table, const ScoreRecord& post, int64_t seq);
    // Merges many posts in order, as Merge each (sent together where the storage can).
    std::vector<ScoreRecord> MergeAll(const std::string& table, const std::vector<const ScoreRecord*>& posts,
                                      const std::vector<int64_t>& seqs);

private:
    Database& db_;
};

}  // namespace kv::services
