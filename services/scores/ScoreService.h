// The score service's answers to the game's form requests, apart from HTTP: record posts, the
// three ranking lists and the daily mission and challenge.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "services/common/Clock.h"
#include "services/common/Database.h"
#include "services/common/RateLimiter.h"
#include "services/scores/DailyRecords.h"
#include "services/scores/RankingBoard.h"
#include "services/scores/ScoreForm.h"
#include "services/scores/ScoreStore.h"
#include "services/scores/ScoreWriter.h"

namespace kv::services {

struct TextAnswer {
    int status = 200;
    std::string body;
};

struct ScoreSettings {
    int postsPerWindow = 30;  // per idUser; a run takes longer than two seconds, so a player never meets it
    int64_t postWindowMs = 60'000;
    std::string dailyRecordsFile;  // empty: serve the records already stored
    // New players (records) one client address may create per window; a cafe or school behind one
    // address stays well inside it.
    int newRecordsPerAddress = 30;
    int64_t newRecordWindowMs = 3'600'000;
    // Group commits under way at once (PostgreSQL; SQLite writes one at a time).
    int writers = 4;
};

class PostgresListener;

class ScoreService {
public:
    ScoreService(Database& db, const Clock& clock, ScoreSettings settings);
    ~ScoreService();

    // Keeps the lists up to date with the posts of other instances on the same PostgreSQL
    // (`url`): they are announced at commit and arrive within moments.
    void FollowOtherInstances(const std::string& url);

    // address: the client's, for the cap on new records; empty skips that cap.
    TextAnswer Post(const FormFields& fields, const std::string& address = "");
    TextAnswer World(const FormFields& fields) const;
    TextAnswer Country(const FormFields& fields) const;
    TextAnswer Multiplayer(const FormFields& fields) const;
    TextAnswer Missions(const FormFields& fields) const;
    TextAnswer Challenge(const FormFields& fields) const;

    const RankingBoard& Board() const { return board_; }

private:
    // A sequence for a new best score: rising within the instance and, across instances, in the
    // order of their clocks' milliseconds.
    int64_t NextSeq();
    void SeenSeq(int64_t seq);
    void ApplyAnnouncement(const std::string& payload);
    void CatchUp();

    Database& db_;
    const Clock& clock_;
    const std::string instanceId_;
    ScoreStore store_;
    DailyRecords daily_;
    RankingBoard board_;
    RateLimiter postLimiter_;
    RateLimiter newRecordLimiter_;
    std::atomic<int64_t> lastSeq_{0};
    std::unique_ptr<ScoreWriter> writer_;
    std::unique_ptr<PostgresListener> listener_;
};

}  // namespace kv::services
