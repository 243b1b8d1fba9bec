// A private, empty database of either kind for one test: a temporary SQLite file, or a schema of
// its own in the test PostgreSQL (KARVOLIN_TEST_PG_URL), dropped afterwards.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "services/common/Database.h"

namespace kv::services::test {

class TestStorage {
public:
    // False with a reason when this kind cannot run here (PostgreSQL without a test server).
    static bool Available(const std::string& kind, std::string* reason);

    explicit TestStorage(const std::string& kind);
    ~TestStorage();

    Database& Db() { return *db_; }
    // Closes and opens the same storage again, as a restarted service would.
    Database& Reopen();
    // What --database would be given to reach this storage.
    const std::string& Target() const { return target_; }

private:
    std::string kind_, target_, schema_, adminUrl_;
    std::unique_ptr<Database> db_;
};

// Names parameterised cases "sqlite" and "postgresql".
std::string StorageName(const testing::TestParamInfo<std::string>& info);

}  // namespace kv::services::test
