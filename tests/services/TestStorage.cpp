/*
 * Creates a throwaway database for each test and removes it afterwards. For PostgreSQL that is a
 * schema with a random name on the server from the environment; otherwise it is a file in the
 * temporary directory. target_ leads there in either case, so reopening, or another process given
 * it, reaches the same data.
 */
#include "tests/services/TestStorage.h"

#include <cstdlib>
#include <filesystem>

#include "services/backend/Secrets.h"

namespace kv::services::test {

namespace {

std::string PgUrl() {
    const char* url = std::getenv("KARVOLIN_TEST_PG_URL");
    return url ? url : "";
}

}  // namespace

bool TestStorage::Available(const std::string& kind, std::string* reason) {
    if (kind != "postgresql" || !PgUrl().empty()) return true;
    *reason = "KARVOLIN_TEST_PG_URL is not set: PostgreSQL case skipped (scripts/test starts a server)";
    return false;
}

TestStorage::TestStorage(const std::string& kind) : kind_(kind) {
    std::string unique = Secrets::RandomId().substr(0, 16);
    if (kind == "postgresql") {
        adminUrl_ = PgUrl();
        schema_ = "t_" + unique;
        Database::Open(adminUrl_)->Execute("CREATE SCHEMA " + schema_);
        // With no query yet, the URL gains ?options=-csearch_path%3Dt_ and the random part; %3D is
        // an encoded equals sign. Unqualified table names then resolve inside the schema.
        target_ = adminUrl_ + (adminUrl_.find('?') == std::string::npos ? "?" : "&") +
                  "options=-csearch_path%3D" + schema_;
    } else {
        target_ = (std::filesystem::temp_directory_path() / ("kvs-test-" + unique + ".db")).string();
    }
    db_ = Database::Open(target_);
}

TestStorage::~TestStorage() {
    db_.reset();
    if (kind_ == "postgresql") {
        // An exception leaving a destructor would terminate the program.
        try {
            Database::Open(adminUrl_)->Execute("DROP SCHEMA " + schema_ + " CASCADE");
        } catch (const DatabaseError&) {
        }
        return;
    }
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(target_ + suffix);
}

Database& TestStorage::Reopen() {
    db_.reset();
    db_ = Database::Open(target_);
    return *db_;
}

std::string StorageName(const testing::TestParamInfo<std::string>& info) { return info.param; }

}  // namespace kv::services::test
