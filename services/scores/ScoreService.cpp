/*
 * Turns the game's form fields into text answers: ScoreForm reads each request first, and a failed
 * read becomes a 400 with its reason. Posts go through the rate limits to the group writer and
 * wait for their commit, while the rankings are answered from the in-memory board and not from the
 * database. The constructor fills the board before it starts the writer, whose callback then puts
 * committed batches into it. Records of other instances reach the same board through the listener,
 * and lastSeq_ is raised past the sequences loaded or announced.
 */
#include "services/scores/ScoreService.h"

#include <cstdio>
#include <random>

#include "services/common/PostgresListener.h"
#include "services/common/ServiceLog.h"

namespace kv::services {

namespace {

const std::string kTable = "useKarvolin";

TextAnswer Refusal(const std::string& reason) { return {400, "bad request: " + reason}; }

// Tells this instance's announcements from the others'.
std::string NewInstanceId() {
    std::random_device random;
    char text[17];
    // Two 32-bit values of eight hex digits each make 16 characters, which with the closing zero
    // fill the 17 bytes of text.
    std::snprintf(text, sizeof text, "%08x%08x", random(), random());
    return text;
}

// An empty name makes ScoreWriter announce nowhere. On PostgreSQL the name is built from the
// current schema, so instances working in the same schema get the same channel.
std::string ChannelOf(Database& db) {
    if (db.Kind() != "postgresql") return "";
    return PostgresListener::ChannelOf("kv_scores_", db.Query("SELECT current_schema()").at(0).Text(0));
}

}  // namespace

ScoreService::ScoreService(Database& db, const Clock& clock, ScoreSettings settings)
    : db_(db), clock_(clock), instanceId_(NewInstanceId()), store_(db), daily_(db, clock),
      board_(ScoreForm::kMaxLimit), postLimiter_(clock, settings.postsPerWindow, settings.postWindowMs),
      newRecordLimiter_(clock, settings.newRecordsPerAddress, settings.newRecordWindowMs) {
    store_.CreateSchema();
    daily_.CreateSchema();
    if (!settings.dailyRecordsFile.empty()) daily_.SeedFromFile(settings.dailyRecordsFile);
    daily_.Load();
    std::vector<ScoreRecord> records = store_.LoadTable(kTable);
    // Raises lastSeq_ to the highest stored sequence, so the next one is above it even when this
    // machine's clock is behind.
    for (const ScoreRecord& record : records) SeenSeq(record.bestSeq);
    board_.Load(records);
    ScoreWriterOptions writing;
    // The setting is raised to at least 1 before the cast, since a negative number would become a
    // huge size_t.
    writing.writers = db.Kind() == "postgresql" ? static_cast<size_t>(std::max(1, settings.writers)) : 1;
    writing.channel = ChannelOf(db);
    writing.instanceId = instanceId_;
    // The lists take a whole batch under one lock, before any post of it is answered.
    writing.onCommitted = [this](const std::vector<ScoreRecord>& stored) { board_.PutMany(stored); };
    writer_ = std::make_unique<ScoreWriter>(db, store_, kTable, writing);
    ServiceLog::Line("scores: " + std::to_string(board_.Size()) + " records loaded");
}

ScoreService::~ScoreService() {
    // Both objects call back into this one, so they end while board_ and store_ still exist. The
    // writer's destructor first writes what is queued, and those batches still reach board_.
    listener_.reset();
    writer_.reset();
}

void ScoreService::FollowOtherInstances(const std::string& url) {
    // Listening starts before the catch-up read, so a post committed in between is in one or the other.
    listener_ = std::make_unique<PostgresListener>(
        url, ChannelOf(db_), [this](const std::string& payload) { ApplyAnnouncement(payload); },
        [this] { CatchUp(); });
    CatchUp();
}

void ScoreService::ApplyAnnouncement(const std::string& payload) {
    for (const ScoreRecord& record : ScoreWriter::Announced(payload, instanceId_)) {
        SeenSeq(record.bestSeq);
        board_.Put(record);
    }
}

void ScoreService::CatchUp() {
    std::vector<ScoreRecord> records = store_.LoadTable(kTable);
    for (const ScoreRecord& record : records) SeenSeq(record.bestSeq);
    board_.Load(records);
}

// A millisecond leaves room for 1000 sequences: at clock 5 the value is 5000, and if 5000 is
// already taken the next is 5001. A failed exchange puts the current value into last, so the loop
// computes again and no two callers get the same number.
int64_t ScoreService::NextSeq() {
    const int64_t byClock = clock_.NowMs() * 1000;
    int64_t last = lastSeq_.load();
    int64_t next = 0;
    do {
        next = std::max(last + 1, byClock);
    } while (!lastSeq_.compare_exchange_weak(last, next));
    return next;
}

// Only ever raises lastSeq_. A failed exchange reloads last, and the loop ends as soon as another
// thread has moved it to seq or beyond.
void ScoreService::SeenSeq(int64_t seq) {
    int64_t last = lastSeq_.load();
    while (seq > last && !lastSeq_.compare_exchange_weak(last, seq)) {
    }
}

TextAnswer ScoreService::Post(const FormFields& fields, const std::string& address) {
    std::string reason;
    auto post = ScoreForm::ReadPost(fields, &reason);
    if (!post) return Refusal(reason);
    // Runs after the form is read, so a malformed post uses up none of the player's allowance.
    if (!postLimiter_.TryAcquire(post->idUser)) return {429, "too many posts: try again later"};
    // The order of the tests matters: TryAcquire is reached only for an idUser not yet on the
    // board, so known players never use up their address's allowance for new records.
    if (!address.empty() && !board_.Find(post->idUser) && !newRecordLimiter_.TryAcquire(address))
        return {429, "too many posts: try again later"};
    // Answered once the post is committed and in the lists; a failed commit throws and keeps nothing.
    writer_->Write(*post, NextSeq());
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
