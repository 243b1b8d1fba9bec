/*
 * Keeps score records in one SQL table and turns its rows into ScoreRecord by column position.
 * CreateSchema has to run before the other calls, as they expect the table and its rev column.
 * Merge and MergeAll run the same upsert, which does the adding and comparing inside the database
 * and hands back the row as stored, so no separate read is needed.
 */
#include "services/scores/ScoreStore.h"

namespace kv::services {

namespace {

// RecordOf reads these columns by position, both from LoadTable and from the upsert's RETURNING,
// so a change of order here must be made there too.
constexpr const char* kColumns = "id_user, name, avatar, score, country, win, lose, fail, best_seq, rev";

ScoreRecord RecordOf(const SqlRow& row) {
    return {row.Text(0), row.Text(1), row.Text(2), row.Int(3), row.Text(4), row.Int(5), row.Int(6),
            row.Int(7),  row.Int(8),  row.Int(9)};
}

}  // namespace

ScoreStore::ScoreStore(Database& db) : db_(db) {}

void ScoreStore::CreateSchema() {
    db_.Execute(
        "CREATE TABLE IF NOT EXISTS scores ("
        " tbl TEXT NOT NULL, id_user TEXT NOT NULL, name TEXT NOT NULL, avatar TEXT NOT NULL,"
        " score BIGINT NOT NULL, country TEXT NOT NULL, win BIGINT NOT NULL, lose BIGINT NOT NULL,"
        " fail BIGINT NOT NULL, best_seq BIGINT NOT NULL, rev BIGINT NOT NULL DEFAULT 0,"
        " PRIMARY KEY (tbl, id_user))");
    // Tables made before rows had versions get the column (both storages know no ADD IF NOT EXISTS alike).
    try {
        // LIMIT 0 fetches no rows and only tests that the column exists. When it doesn't, the
        // query throws, the column is added and the old rows start at version 0.
        db_.Query("SELECT rev FROM scores LIMIT 0");
    } catch (const DatabaseError&) {
        db_.Execute("ALTER TABLE scores ADD COLUMN rev BIGINT NOT NULL DEFAULT 0");
    }
}

std::vector<ScoreRecord> ScoreStore::LoadTable(const std::string& table) {
    std::vector<ScoreRecord> records;
    for (const SqlRow& row : db_.Query(std::string("SELECT ") + kColumns + " FROM scores WHERE tbl = $1", {table}))
        records.push_back(RecordOf(row));
    return records;
}

namespace {

// The row lock the upsert takes makes the read of the old values and the write one step.
const std::string kMerge =
    std::string("INSERT INTO scores (tbl, id_user, name, avatar, score, country, win, lose, fail, best_seq, rev)"
                " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, 1)"
                " ON CONFLICT (tbl, id_user) DO UPDATE SET name = excluded.name, avatar = excluded.avatar,"
                " country = excluded.country, win = scores.win + excluded.win,"
                " lose = scores.lose + excluded.lose, fail = scores.fail + excluded.fail,"
                " best_seq = CASE WHEN excluded.score > scores.score THEN excluded.best_seq"
                " ELSE scores.best_seq END,"
                " score = CASE WHEN excluded.score > scores.score THEN excluded.score ELSE scores.score END,"
                " rev = scores.rev + 1"
                " RETURNING ") + kColumns;

// The values follow $1 to $10 of kMerge. The post's own bestSeq and rev are left out: the sequence
// comes in as seq, and the statement counts the version itself.
std::vector<SqlValue> MergeParams(const std::string& table, const ScoreRecord& p, int64_t seq) {
    return {table, p.idUser, p.name, p.avatar, p.score, p.country, p.win, p.lose, p.fail, seq};
}

}  // namespace

// With score 500, win 3 and rev 4 stored, a post of score 400 and win 1 leaves score and best_seq
// alone and gives win 4, rev 5. An equal score also keeps the older best_seq, as the comparison is
// strict. A first post is stored as it is, with rev 1.
ScoreRecord ScoreStore::Merge(const std::string& table, const ScoreRecord& post, int64_t seq) {
    return RecordOf(db_.Query(kMerge, MergeParams(table, post, seq)).at(0));
}

// seqs[i] belongs to posts[i], so seqs must be at least as long. Callers match the results to
// their posts by position.
std::vector<ScoreRecord> ScoreStore::MergeAll(const std::string& table, const std::vector<const ScoreRecord*>& posts,
                                              const std::vector<int64_t>& seqs) {
    std::vector<std::vector<SqlValue>> params;
    params.reserve(posts.size());
    for (size_t i = 0; i < posts.size(); ++i) params.push_back(MergeParams(table, *posts[i], seqs[i]));
    std::vector<ScoreRecord> stored;
    stored.reserve(posts.size());
    for (const auto& rows : db_.QueryMany(kMerge, params)) stored.push_back(RecordOf(rows.at(0)));
    return stored;
}

}  // namespace kv::services
