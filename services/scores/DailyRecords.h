// The mission and challenge records the service hands out: seeded from a data file into the
// database, and one of each chosen per server day (UTC) so every player sees the same offer.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "services/common/Clock.h"
#include "services/common/Database.h"

namespace kv::services {

class DailyRecords {
public:
    DailyRecords(Database& db, const Clock& clock);

    void CreateSchema();
    // Replaces the stored records with those of the file; throws std::runtime_error naming the
    // first bad record, leaving the stored ones as they were.
    void SeedFromFile(const std::string& path);
    void Load();

    // The record of the day, or "null" when there is none.
    std::string Mission() const;
    std::string Challenge() const;

    // Format checks of the records the game accepts: six ";" fields with numbers in fields 2 to 5;
    // five fields with a word, a reward kind and a range "low,bound" with low < bound. Only
    // letters, digits and ; , . - _ (what the game can save).
    static bool IsMissionRecord(const std::string& record);
    static bool IsChallengeRecord(const std::string& record);

private:
    std::string OfToday(const std::vector<std::string>& records) const;

    Database& db_;
    const Clock& clock_;
    mutable std::mutex mutex_;
    std::vector<std::string> missions_, challenges_;
};

}  // namespace kv::services
