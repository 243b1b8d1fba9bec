// The score service's answers to the game's form requests, apart from HTTP: record posts, the
// three ranking lists and the daily mission and challenge.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "services/common/Clock.h"
#include "services/common/Database.h"
#include "services/common/RateLimiter.h"
#include "services/scores/DailyRecords.h"
#include "services/scores/RankingBoard.h"
#include "services/scores/ScoreForm.h"
#include "services/scores/ScoreStore.h"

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
};

class ScoreService {
public:
    ScoreService(Database& db, const Clock& clock, ScoreSettings settings);

    // address: the client's, for the cap on new records; empty skips that cap.
    TextAnswer Post(const FormFields& fields, const std::string& address = "");
    TextAnswer World(const FormFields& fields) const;
    TextAnswer Country(const FormFields& fields) const;
    TextAnswer Multiplayer(const FormFields& fields) const;
    TextAnswer Missions(const FormFields& fields) const;
    TextAnswer Challenge(const FormFields& fields) const;

    const RankingBoard& Board() const { return board_; }

private:
    ScoreRecord Merged(const ScoreRecord& post);

    ScoreStore store_;
    DailyRecords daily_;
    RankingBoard board_;
    RateLimiter postLimiter_;
    RateLimiter newRecordLimiter_;
    std::mutex postMutex_;  // a post's read, merge, write and index update happen as one step
    int64_t nextSeq_ = 1;
};

}  // namespace kv::services
