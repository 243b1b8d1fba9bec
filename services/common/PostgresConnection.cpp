/*
 * Runs SQL over one libpq session, preparing each distinct statement text once and reusing it by
 * name. Run and RunMany first restore a lost session, then look up the statement, bind the values
 * as text and copy the rows out before the result is freed. Begin, Commit and Rollback keep a flag
 * that forbids reconnecting in the middle of a transaction. The session, the statement map and
 * that flag are shared without a lock, so one thread at a time may use a connection.
 */
#include "services/common/PostgresConnection.h"

#include <libpq-fe.h>

#include <charconv>

namespace kv::services {

namespace {

// PQclear accepts null, so a call that returned no result at all needs no special case.
struct ResultGuard {
    PGresult* result;
    ~ResultGuard() { PQclear(result); }
};

std::string ErrorText(pg_conn* conn) {
    std::string text = PQerrorMessage(conn);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

PostgresConnection::PostgresConnection(const std::string& url) {
    conn_ = PQconnectdb(url.c_str());
    if (PQstatus(conn_) != CONNECTION_OK) {
        // The address may carry a password: the error names the server's complaint only.
        std::string message = ErrorText(conn_);
        // The destructor does not run when a constructor throws, so the handle is freed here,
        // after its error text has been copied.
        PQfinish(conn_);
        conn_ = nullptr;
        throw DatabaseError("cannot connect to PostgreSQL: " + message);
    }
    // This setting lives in the session, which is why ReconnectIfLost sends it again.
    Plain("SET client_min_messages TO WARNING");
}

PostgresConnection::~PostgresConnection() { PQfinish(conn_); }

void PostgresConnection::Plain(const char* sql) {
    ResultGuard guard{PQexec(conn_, sql)};
    auto status = PQresultStatus(guard.result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw DatabaseError(std::string(sql) + ": " + ErrorText(conn_));
}

// The key is the exact SQL text, so values belong in parameters: SQL with values written into it
// would prepare a new statement each time. The returned reference holds until a reconnect clears
// the map.
const std::string& PostgresConnection::StatementName(std::string_view sql) {
    auto found = statements_.find(sql);
    if (found != statements_.end()) return found->second;
    // The map grows only after a successful prepare, so names run s0, s1, s2, and a failed one
    // leaves its number for the next attempt.
    std::string name = "s" + std::to_string(statements_.size());
    ResultGuard guard{PQprepare(conn_, name.c_str(), std::string(sql).c_str(), 0, nullptr)};
    if (PQresultStatus(guard.result) != PGRES_COMMAND_OK) throw DatabaseError("prepare: " + ErrorText(conn_));
    return statements_.emplace(std::string(sql), name).first->second;
}

// PQstatus reports only what libpq has already noticed. A dropped link therefore usually fails one
// statement first, which is not repeated here, and the next call reconnects.
void PostgresConnection::ReconnectIfLost() {
    if (PQstatus(conn_) == CONNECTION_OK) return;
    // Inside a transaction the work done so far is gone with the session: the whole unit fails.
    if (inTransaction_) throw DatabaseError("PostgreSQL connection lost during a transaction");
    // Prepared statements belong to the lost session and are prepared again on first use.
    PQreset(conn_);
    // Cleared before the status test, so a failed reset leaves no stale names for a later attempt
    // that succeeds.
    statements_.clear();
    if (PQstatus(conn_) != CONNECTION_OK) throw DatabaseError("PostgreSQL connection lost: " + ErrorText(conn_));
    Plain("SET client_min_messages TO WARNING");
}

namespace {

// Parameter texts and the pointers libpq reads them through; null values stay null pointers.
struct BoundParams {
    std::vector<std::string> texts;
    std::vector<const char*> values;

    // Both vectors get their full size up front: growing texts later would move short strings and
    // leave the pointers in values dangling. The parameters 7, null, "a" become "7", a null
    // pointer and "a".
    explicit BoundParams(const std::vector<SqlValue>& params) : texts(params.size()), values(params.size(), nullptr) {
        for (size_t i = 0; i < params.size(); ++i) {
            if (std::holds_alternative<int64_t>(params[i])) texts[i] = std::to_string(std::get<int64_t>(params[i]));
            else if (std::holds_alternative<std::string>(params[i])) texts[i] = std::get<std::string>(params[i]);
            else continue;
            values[i] = texts[i].c_str();
        }
    }
};

std::vector<SqlRow> RowsOf(PGresult* result) {
    std::vector<SqlRow> rows;
    int count = PQntuples(result), columns = PQnfields(result);
    rows.reserve(count);
    for (int r = 0; r < count; ++r) {
        SqlRow row;
        for (int c = 0; c < columns; ++c) {
            // SQL null becomes an empty optional and stays distinct from an empty string, for
            // which PQgetvalue alone would look the same.
            if (PQgetisnull(result, r, c)) row.cells.emplace_back(std::nullopt);
            else row.cells.emplace_back(std::string(PQgetvalue(result, r, c), PQgetlength(result, r, c)));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

bool Succeeded(PGresult* result) {
    auto status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

}  // namespace

std::vector<SqlRow> PostgresConnection::Run(std::string_view sql, const std::vector<SqlValue>& params,
                                            int64_t* changed) {
    // Must come before the name lookup, since a reconnect empties the statement map.
    ReconnectIfLost();
    const std::string& name = StatementName(sql);
    BoundParams bound(params);
    ResultGuard guard{PQexecPrepared(conn_, name.c_str(), static_cast<int>(bound.values.size()), bound.values.data(),
                                     nullptr, nullptr, 0)};
    if (!Succeeded(guard.result)) throw DatabaseError(ErrorText(conn_));
    std::vector<SqlRow> rows = RowsOf(guard.result);
    if (changed) {
        // libpq gives the count as text: "3" after an update of three rows, and an empty string
        // for commands without a count, where from_chars fails and the zero stays.
        const char* tuples = PQcmdTuples(guard.result);
        *changed = 0;
        std::from_chars(tuples, tuples + std::char_traits<char>::length(tuples), *changed);
    }
    return rows;
}

// Sends all runs before reading an answer, which saves a round trip for each, and returns the rows
// in the order of paramLists. Outside a transaction the server treats the runs up to the sync as
// one unit, so one failure undoes them all. An empty list gives an empty result.
std::vector<std::vector<SqlRow>> PostgresConnection::RunMany(std::string_view sql,
                                                             const std::vector<std::vector<SqlValue>>& paramLists) {
    ReconnectIfLost();
    // Prepared before pipeline mode starts, because libpq refuses the blocking PQprepare inside
    // it.
    const std::string name = StatementName(sql);
    if (!PQenterPipelineMode(conn_)) throw DatabaseError("pipeline: " + ErrorText(conn_));
    std::string error;
    size_t sent = 0;
    for (const auto& params : paramLists) {
        BoundParams bound(params);
        if (!PQsendQueryPrepared(conn_, name.c_str(), static_cast<int>(bound.values.size()), bound.values.data(),
                                 nullptr, nullptr, 0)) {
            // Runs already sent still have answers coming, so the loop ends but the sync and the
            // reading below go on.
            error = ErrorText(conn_);
            break;
        }
        ++sent;
    }
    std::vector<std::vector<SqlRow>> answers;
    answers.reserve(sent);
    if (PQpipelineSync(conn_)) {
        // Every run's results end with a null; the sync's own result closes the pipeline.
        for (size_t i = 0; i < sent; ++i) {
            for (PGresult* result; (result = PQgetResult(conn_)) != nullptr;) {
                ResultGuard guard{result};
                // After one failure the server skips the remaining runs and reports each as
                // aborted; keeping only the first error preserves the real cause.
                if (Succeeded(result)) answers.push_back(RowsOf(result));
                else if (error.empty()) error = PQresultErrorMessage(result);
            }
        }
        for (PGresult* result; (result = PQgetResult(conn_)) != nullptr;) {
            ResultGuard guard{result};
            if (PQresultStatus(result) == PGRES_PIPELINE_SYNC) break;
        }
    } else if (error.empty()) {
        error = ErrorText(conn_);
    }
    // libpq leaves pipeline mode only when all results have been read, hence the draining above
    // even after an error.
    PQexitPipelineMode(conn_);
    // Partial answers are never returned: if the second of three runs fails, one answer is held
    // and its error is thrown.
    if (!error.empty() || answers.size() != paramLists.size()) {
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        throw DatabaseError(error.empty() ? "pipeline: missing answers" : error);
    }
    return answers;
}

void PostgresConnection::Begin() {
    ReconnectIfLost();
    Plain("BEGIN");
    // Set only after BEGIN succeeded, so a failed one still allows a reconnect.
    inTransaction_ = true;
}

void PostgresConnection::Commit() {
    // Cleared before the outcome is known, so that after a failed commit the next call may
    // reconnect. No reconnect is tried here, as a new session would have nothing to commit.
    inTransaction_ = false;
    ResultGuard guard{PQexec(conn_, "COMMIT")};
    if (PQresultStatus(guard.result) != PGRES_COMMAND_OK) throw DatabaseError("COMMIT: " + ErrorText(conn_));
    // A transaction a failed statement aborted answers COMMIT with ROLLBACK: nothing was kept.
    if (std::string_view(PQcmdStatus(guard.result)) != "COMMIT")
        throw DatabaseError("COMMIT: the transaction was rolled back");
}

void PostgresConnection::Rollback() {
    inTransaction_ = false;
    // With the session gone the server drops the open transaction by itself, so there is nothing
    // to send.
    if (PQstatus(conn_) == CONNECTION_OK) Plain("ROLLBACK");
}

}  // namespace kv::services
