// Group commit of score posts: posts that arrive while a commit is under way are written together
// in the next transaction, so many posts share one commit (one disk flush) instead of each paying
// its own. Each caller is answered only once the commit that holds its post has succeeded. Several
// writers may commit side by side (PostgreSQL); each batch locks its rows in idUser order, so two
// batches never wait on each other in a circle.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/common/Database.h"
#include "services/scores/ScoreRecord.h"
#include "services/scores/ScoreStore.h"

namespace kv::services {

struct ScoreWriterOptions {
    size_t writers = 1;     // batches committed at once; SQLite takes one at a time anyway
    size_t maxBatch = 256;  // posts per transaction
    // Where each committed batch is announced to other instances (PostgreSQL NOTIFY); empty: nowhere.
    std::string channel;
    std::string instanceId;  // names this instance in the announcements, so it skips its own
    // Called with a batch's stored records after its commit and before its posts are answered.
    std::function<void(const std::vector<ScoreRecord>&)> onCommitted;
};

class ScoreWriter {
public:
    ScoreWriter(Database& db, ScoreStore& store, std::string table, ScoreWriterOptions options);
    ~ScoreWriter();  // writes what is queued, then stops

    // The stored record after the post, once committed; throws DatabaseError when the post's
    // transaction failed (then nothing of it is kept).
    ScoreRecord Write(const ScoreRecord& post, int64_t seq);

    // The announcement of committed records: {"from": instance, "records": [[idUser, name, avatar,
    // score, country, win, lose, fail, bestSeq, rev], ...]}.
    static std::vector<std::string> Announcements(const std::string& instanceId,
                                                  const std::vector<ScoreRecord>& records);
    // The records of an announcement, unless it came from `instanceId`; throws on a malformed one.
    static std::vector<ScoreRecord> Announced(const std::string& payload, const std::string& instanceId);

private:
    struct Job {
        ScoreRecord post;
        int64_t seq = 0;
        std::promise<ScoreRecord> done;
    };

    void Loop();
    void Commit(std::vector<Job*>& batch);
    void Answer(const std::vector<Job*>& batch, std::vector<ScoreRecord> stored);
    // The batch's writes and announcement in one transaction; answers the stored records.
    std::vector<ScoreRecord> WriteTogether(const std::vector<Job*>& batch);

    Database& db_;
    ScoreStore& store_;
    const std::string table_;
    const ScoreWriterOptions options_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job*> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace kv::services
