#include "services/scores/ScoreStore.h"

namespace kv::services {

ScoreStore::ScoreStore(Database& db) : db_(db) {}

void ScoreStore::CreateSchema() {
    db_.Execute(
        "CREATE TABLE IF NOT EXISTS scores ("
        " tbl TEXT NOT NULL, id_user TEXT NOT NULL, name TEXT NOT NULL, avatar TEXT NOT NULL,"
        " score BIGINT NOT NULL, country TEXT NOT NULL, win BIGINT NOT NULL, lose BIGINT NOT NULL,"
        " fail BIGINT NOT NULL, best_seq BIGINT NOT NULL, PRIMARY KEY (tbl, id_user))");
}

std::vector<ScoreRecord> ScoreStore::LoadTable(const std::string& table) {
    std::vector<ScoreRecord> records;
    for (const SqlRow& row : db_.Query("SELECT id_user, name, avatar, score, country, win, lose, fail, best_seq"
                                       " FROM scores WHERE tbl = $1",
                                       {table})) {
        records.push_back({row.Text(0), row.Text(1), row.Text(2), row.Int(3), row.Text(4), row.Int(5), row.Int(6),
                           row.Int(7), row.Int(8)});
    }
    return records;
}

void ScoreStore::Save(const std::string& table, const ScoreRecord& r) {
    db_.Execute(
        "INSERT INTO scores (tbl, id_user, name, avatar, score, country, win, lose, fail, best_seq)"
        " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)"
        " ON CONFLICT (tbl, id_user) DO UPDATE SET name = excluded.name, avatar = excluded.avatar,"
        " score = excluded.score, country = excluded.country, win = excluded.win, lose = excluded.lose,"
        " fail = excluded.fail, best_seq = excluded.best_seq",
        {table, r.idUser, r.name, r.avatar, r.score, r.country, r.win, r.lose, r.fail, r.bestSeq});
}

}  // namespace kv::services
