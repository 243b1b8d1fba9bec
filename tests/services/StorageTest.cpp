// The storage interface behaves the same over SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/services/TestStorage.h"

namespace kv::services::test {
namespace {

// Every test starts with a storage of its own holding one empty table. Only name is a key; amount
// and note may be NULL, so tests can insert a name alone.
class StorageTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        std::string reason;
        if (!TestStorage::Available(GetParam(), &reason)) GTEST_SKIP() << reason;
        storage_ = std::make_unique<TestStorage>(GetParam());
        db().Execute("CREATE TABLE items (name TEXT PRIMARY KEY, amount BIGINT, note TEXT)");
    }
    Database& db() { return storage_->Db(); }
    // COUNT(*) yields one row even for an empty table, so at(0) is there to read.
    int64_t Count() { return db().Query("SELECT COUNT(*) FROM items").at(0).Int(0); }

    std::unique_ptr<TestStorage> storage_;
};

TEST_P(StorageTest, BoundTextIsStoredLiterallyNeverRunAsSql) {
    // Pasted into the statement, this text would close the string and drop the table. Bound as a
    // parameter, it must come back unchanged, and the row count at the end shows that the table
    // still exists.
    const std::string hostile = "x'); DROP TABLE items; --";
    // A nullptr parameter is stored as SQL NULL, which IsNull confirms below.
    db().Execute("INSERT INTO items (name, amount, note) VALUES ($1, $2, $3)", {hostile, int64_t{7}, nullptr});
    auto rows = db().Query("SELECT name, amount, note FROM items WHERE name = $1", {hostile});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Text(0), hostile);
    EXPECT_EQ(rows[0].Int(1), 7);
    EXPECT_TRUE(rows[0].IsNull(2));
    EXPECT_EQ(Count(), 1);
}

TEST_P(StorageTest, ACommitIsOnDiskBeforeItReturns) {
    // An answered write must survive a power loss, not only a crash of the service.
    if (GetParam() == "sqlite")
        EXPECT_EQ(db().Query("PRAGMA synchronous").at(0).Int(0), 2) << "FULL: the log is flushed at every commit";
    else
        EXPECT_EQ(db().Query("SHOW synchronous_commit").at(0).Text(0), "on");
}

TEST_P(StorageTest, ParametersMayAppearOutOfOrder) {
    // $2 stands before $1 in the statement, so values must be matched by number and not by
    // position; a mix-up would put the text into amount.
    db().Execute("INSERT INTO items (amount, name) VALUES ($2, $1)", {std::string("b"), int64_t{-42}});
    EXPECT_EQ(db().Query("SELECT amount FROM items WHERE name = $1", {std::string("b")}).at(0).Int(0), -42);
}

TEST_P(StorageTest, ExecuteCountsChangedRows) {
    for (const char* name : {"a", "b", "c"})
        db().Execute("INSERT INTO items (name, amount) VALUES ($1, 1)", {std::string(name)});
    // Of a, b and c, two differ from a, so the count is 2; a statement that matches nothing
    // answers 0 and is no error.
    EXPECT_EQ(db().Execute("UPDATE items SET amount = amount + 1 WHERE name <> $1", {std::string("a")}), 2);
    EXPECT_EQ(db().Execute("DELETE FROM items WHERE name = $1", {std::string("zzz")}), 0);
}

TEST_P(StorageTest, TransactionCommitsOrRollsBackAsAWhole) {
    db().Transaction([&] { db().Execute("INSERT INTO items (name) VALUES ('kept')"); });
    // The exception must undo the insert and still reach the caller with its type intact.
    EXPECT_THROW(db().Transaction([&] {
        db().Execute("INSERT INTO items (name) VALUES ('dropped')");
        throw std::runtime_error("abandon");
    }),
                 std::runtime_error);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(db().Query("SELECT name FROM items").at(0).Text(0), "kept");
}

TEST_P(StorageTest, ConstraintViolationIsAnErrorAndLeavesTheStorageUsable) {
    db().Execute("INSERT INTO items (name) VALUES ('one')");
    EXPECT_THROW(db().Execute("INSERT INTO items (name) VALUES ('one')"), DatabaseError);
    // A failed statement must not leave a broken transaction behind, or this insert would fail
    // too.
    db().Execute("INSERT INTO items (name) VALUES ('two')");
    EXPECT_EQ(Count(), 2);
}

TEST_P(StorageTest, ManyRunsOfOneStatementAnswerInOrderAndAFailedOneFailsTheTransaction) {
    const std::string sql = "INSERT INTO items (name, amount) VALUES ($1, $2) RETURNING name, amount";
    auto answers = db().QueryMany(sql, {{std::string("a"), int64_t{1}}, {std::string("b"), int64_t{2}}});
    ASSERT_EQ(answers.size(), 2u);
    // Answers follow the order of the parameter sets: index 1 belongs to b, whose single row holds
    // amount 2.
    EXPECT_EQ(answers[1].at(0).Text(0), "b");
    EXPECT_EQ(answers[1].at(0).Int(1), 2);
    // The second run breaks the key: nothing of the transaction is kept, and the storage goes on.
    EXPECT_THROW(db().Transaction([&] {
        // c would be accepted, but a already exists, so the whole call fails and c is undone with
        // it; the count stays at 2.
        db().QueryMany(sql, {{std::string("c"), int64_t{3}}, {std::string("a"), int64_t{4}}, {std::string("d"), int64_t{5}}});
    }),
                 DatabaseError);
    EXPECT_EQ(Count(), 2);
    // No parameter sets means no runs and an empty answer, not an error.
    EXPECT_TRUE(db().QueryMany(sql, {}).empty());
    db().Execute("INSERT INTO items (name) VALUES ('e')");
    EXPECT_EQ(Count(), 3);
}

// Units of work on several threads at once (side by side on PostgreSQL's pool), each reading and
// writing one counter in single statements: no update is lost.
TEST_P(StorageTest, ParallelTransactionsLoseNoUpdate) {
    // 8 threads with 25 rounds each make 200 increments, and 200 inserted rows beside the
    // counter's own, hence 201 rows.
    db().Execute("INSERT INTO items (name, amount) VALUES ('counter', 0)");
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i)
                db().Transaction([&] {
                    // The database does the adding in one statement. Reading the amount first and
                    // writing it back would let two transactions start from the same value and
                    // lose one step.
                    db().Execute("UPDATE items SET amount = amount + 1 WHERE name = 'counter'");
                    // Thread and round make each name unique, such as row-3-17, so no insert hits
                    // the primary key.
                    db().Execute("INSERT INTO items (name) VALUES ($1)",
                                 {"row-" + std::to_string(t) + "-" + std::to_string(i)});
                });
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(db().Query("SELECT amount FROM items WHERE name = 'counter'").at(0).Int(0), 200);
    EXPECT_EQ(Count(), 201);
}

TEST_P(StorageTest, DataSurvivesReopening) {
    db().Execute("INSERT INTO items (name, amount) VALUES ('durable', 5)");
    // Reopen destroys the old Database, so references taken from db() before it are dead; the test
    // goes on with the returned one.
    Database& again = storage_->Reopen();
    EXPECT_EQ(again.Query("SELECT amount FROM items WHERE name = 'durable'").at(0).Int(0), 5);
}

TEST(PostgresStorageTest, ADroppedConnectionIsReopenedOutsideTransactions) {
    std::string reason;
    if (!TestStorage::Available("postgresql", &reason)) GTEST_SKIP() << reason;
    TestStorage storage("postgresql");
    Database& db = storage.Db();
    db.Execute("CREATE TABLE items (name TEXT PRIMARY KEY)");
    db.Execute("INSERT INTO items (name) VALUES ($1)", {std::string("before")});
    // Identifies the server process behind this connection, so that the second connection can end
    // it from outside. It is read as text, which is why the call below casts it to an integer.
    std::string pid = db.Query("SELECT pg_backend_pid()").at(0).Text(0);
    auto admin = Database::Open(storage.Target());
    admin->Execute("SELECT pg_terminate_backend(CAST($1 AS INTEGER))", {pid});
    // The first statement may meet the dead connection; the storage stays usable afterwards.
    try {
        // An error and an answer are both accepted here; what counts is that the insert after it
        // succeeds.
        db.Query("SELECT 1");
    } catch (const DatabaseError&) {
    }
    db.Execute("INSERT INTO items (name) VALUES ($1)", {std::string("after")});
    // Two rows: the one from before the break is kept and the later one is stored.
    EXPECT_EQ(db.Query("SELECT COUNT(*) FROM items").at(0).Int(0), 2);
}

INSTANTIATE_TEST_SUITE_P(Storages, StorageTest, testing::Values("sqlite", "postgresql"), StorageName);

}  // namespace
}  // namespace kv::services::test
