#include "services/scores/ScoreService.h"

#include "services/common/ServiceLog.h"

namespace kv::services {

namespace {

const std::string kTable = "useKarvolin";

TextAnswer Refusal(const std::string& reason) { return {400, "bad request: " + reason}; }

}  // namespace

ScoreService::ScoreService(Database& db, const Clock& clock, ScoreSettings settings)
    : store_(db), daily_(db, clock), board_(ScoreForm::kMaxLimit),
      postLimiter_(clock, settings.postsPerWindow, settings.postWindowMs),
      newRecordLimiter_(clock, settings.newRecordsPerAddress, settings.newRecordWindowMs) {
    store_.CreateSchema();
    daily_.CreateSchema();
    if (!settings.dailyRecordsFile.empty()) daily_.SeedFromFile(settings.dailyRecordsFile);
    daily_.Load();
    std::vector<ScoreRecord> records = store_.LoadTable(kTable);
    for (const ScoreRecord& record : records) nextSeq_ = std::max(nextSeq_, record.bestSeq + 1);
    board_.Load(records);
    ServiceLog::Line("scores: " + std::to_string(board_.Size()) + " records loaded");
}

ScoreRecord ScoreService::Merged(const ScoreRecord& post) {
    auto existing = board_.Find(post.idUser);
    ScoreRecord merged = post;
    if (!existing) {
        merged.bestSeq = nextSeq_++;
        return merged;
    }
    merged.win += existing->win;
    merged.lose += existing->lose;
    merged.fail += existing->fail;
    if (post.score > existing->score) {
        merged.bestSeq = nextSeq_++;
    } else {
        merged.score = existing->score;
        merged.bestSeq = existing->bestSeq;
    }
    return merged;
}

TextAnswer ScoreService::Post(const FormFields& fields, const std::string& address) {
    std::string reason;
    auto post = ScoreForm::ReadPost(fields, &reason);
    if (!post) return Refusal(reason);
    if (!postLimiter_.TryAcquire(post->idUser)) return {429, "too many posts: try again later"};
    std::lock_guard lock(postMutex_);
    if (!address.empty() && !board_.Find(post->idUser) && !newRecordLimiter_.TryAcquire(address))
        return {429, "too many posts: try again later"};
    ScoreRecord merged = Merged(*post);
    // The database is written first: when it fails, the lists keep showing what is stored.
    store_.Save(kTable, merged);
    board_.Put(merged);
    return {200, "Done"};
}

TextAnswer ScoreService::World(const FormFields& fields) const {
    std::string reason;
    auto request = ScoreForm::ReadList(fields, false, &reason);
    if (!request) return Refusal(reason);
    return {200, board_.World(request->limit)};
}

TextAnswer ScoreService::Country(const FormFields& fields) const {
    std::string reason;
    auto request = ScoreForm::ReadList(fields, true, &reason);
    if (!request) return Refusal(reason);
    // Players without a country are not a country of their own.
    if (request->country == "Null") return {200, "null"};
    return {200, board_.Country(request->country, request->limit)};
}

TextAnswer ScoreService::Multiplayer(const FormFields& fields) const {
    std::string reason;
    auto request = ScoreForm::ReadList(fields, false, &reason);
    if (!request) return Refusal(reason);
    return {200, board_.Multiplayer(request->limit)};
}

TextAnswer ScoreService::Missions(const FormFields& fields) const {
    std::string reason;
    if (!ScoreForm::ReadTable(fields, "MissionsTovrel", &reason)) return Refusal(reason);
    return {200, daily_.Mission()};
}

TextAnswer ScoreService::Challenge(const FormFields& fields) const {
    std::string reason;
    if (!ScoreForm::ReadTable(fields, "ChallengeTovrel", &reason)) return Refusal(reason);
    return {200, daily_.Challenge()};
}

}  // namespace kv::services
