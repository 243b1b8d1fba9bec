/*
 * Checks mission and challenge records, stores them in order in the database and serves one of
 * each per day from memory. SeedFromFile changes the table alone, so Load must run afterwards
 * before Mission and Challenge show the new records, and the table has to exist before either. The
 * day index modulo the list length picks the record, so no choice is stored. The mutex guards the
 * lists in memory, not the database work.
 */
#include "services/scores/DailyRecords.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

#include "services/common/TextRules.h"
#include "services/common/UtcTime.h"

namespace kv::services {

namespace {

constexpr int64_t kMaxRewardKind = 4;

// Empty parts are kept, so the field counts checked below are exact: "a;;b" gives three parts and
// an empty text gives one. For the last part end is npos, and substr stops at the end of the text.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// The game keeps a record in a store that holds only these characters (and ';'); any other would
// be dropped there and the record lost after a restart, so the game refuses such records.
bool IsCleanField(const std::string& field) {
    for (char c : field) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum && c != ';' && c != ',' && c != '.' && c != '-' && c != '_') return false;
    }
    return true;
}

// One bad entry fails the whole list. A missing key makes at() throw the JSON library's own
// exception, which SeedFromFile catches to add the path; the runtime_error thrown here passes that
// handler unchanged.
std::vector<std::string> ReadList(const nlohmann::json& document, const char* key, bool (*valid)(const std::string&)) {
    std::vector<std::string> records;
    const auto& list = document.at(key);
    if (!list.is_array()) throw std::runtime_error(std::string(key) + " must be a list of records");
    for (const auto& item : list) {
        if (!item.is_string() || !valid(item.get<std::string>()))
            throw std::runtime_error(std::string("bad record in ") + key + ": " + item.dump());
        records.push_back(item.get<std::string>());
    }
    return records;
}

}  // namespace

DailyRecords::DailyRecords(Database& db, const Clock& clock) : db_(db), clock_(clock) {}

void DailyRecords::CreateSchema() {
    db_.Execute(
        "CREATE TABLE IF NOT EXISTS daily_records ("
        " kind TEXT NOT NULL, position BIGINT NOT NULL, record TEXT NOT NULL, PRIMARY KEY (kind, position))");
}

// For example, "a;b;0;10;2;50" passes. The first two fields may hold any allowed characters or be
// empty; the other four must be numbers in range.
bool DailyRecords::IsMissionRecord(const std::string& record) {
    auto fields = Split(record, ';');
    if (fields.size() != 6 || !IsCleanField(record)) return false;
    return TextRules::ParseDecimal(fields[2], 0, 1000) && TextRules::ParseDecimal(fields[3], 1, 100000) &&
           TextRules::ParseDecimal(fields[4], 0, kMaxRewardKind) && TextRules::ParseDecimal(fields[5], 1, 1000000);
}

bool DailyRecords::IsChallengeRecord(const std::string& record) {
    auto fields = Split(record, ';');
    if (fields.size() != 5 || !IsCleanField(record) || fields[2].empty()) return false;
    // The fifth field is split again at its comma: "10,20" passes, "10,10" fails the strict
    // comparison and "10" fails the count.
    auto range = Split(fields[4], ',');
    if (range.size() != 2 || !TextRules::ParseDecimal(fields[3], 0, kMaxRewardKind)) return false;
    auto low = TextRules::ParseDecimal(range[0], 1, 1000000);
    auto bound = TextRules::ParseDecimal(range[1], 1, 1000000);
    return low && bound && *low < *bound;
}

void DailyRecords::SeedFromFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
    std::vector<std::string> missions, challenges;
    try {
        missions = ReadList(document, "missions", IsMissionRecord);
        challenges = ReadList(document, "challenges", IsChallengeRecord);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
    // Both lists are read and checked before this point, so a bad file never reaches the DELETE.
    // The loop index becomes position, which keeps the file's order for Load.
    db_.Transaction([&] {
        db_.Execute("DELETE FROM daily_records");
        for (size_t i = 0; i < missions.size(); ++i)
            db_.Execute("INSERT INTO daily_records (kind, position, record) VALUES ('mission', $1, $2)",
                        {static_cast<int64_t>(i), missions[i]});
        for (size_t i = 0; i < challenges.size(); ++i)
            db_.Execute("INSERT INTO daily_records (kind, position, record) VALUES ('challenge', $1, $2)",
                        {static_cast<int64_t>(i), challenges[i]});
    });
}

void DailyRecords::Load() {
    std::vector<std::string> missions, challenges;
    // Position order matters because OfToday picks by index; a skipped row moves the later ones of
    // its kind up by one.
    for (const SqlRow& row : db_.Query("SELECT kind, record FROM daily_records ORDER BY kind, position")) {
        // Rows written by hand into the database get the same checks as the data file.
        if (row.Text(0) == "mission" && IsMissionRecord(row.Text(1))) missions.push_back(row.Text(1));
        if (row.Text(0) == "challenge" && IsChallengeRecord(row.Text(1))) challenges.push_back(row.Text(1));
    }
    // Taken after the query, so readers wait for two moves and not for the database.
    std::lock_guard lock(mutex_);
    missions_ = std::move(missions);
    challenges_ = std::move(challenges);
}

// The caller must hold mutex_. With three records, day 20000 gives index 2 and day 20001 gives
// index 0; loading a different number of records can change the choice within the day.
std::string DailyRecords::OfToday(const std::vector<std::string>& records) const {
    if (records.empty()) return "null";
    int64_t day = UtcTime::DayIndex(clock_.NowMs());
    return records[static_cast<size_t>(day % static_cast<int64_t>(records.size()))];
}

std::string DailyRecords::Mission() const {
    std::lock_guard lock(mutex_);
    return OfToday(missions_);
}

std::string DailyRecords::Challenge() const {
    std::lock_guard lock(mutex_);
    return OfToday(challenges_);
}

}  // namespace kv::services
