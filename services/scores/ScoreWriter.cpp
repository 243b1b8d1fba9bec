/*
 * Commits posts in groups: Write queues a job and blocks on its future, while the Loop threads
 * take jobs off the queue in batches and Commit stores each batch in one transaction. mutex_
 * guards queue_ and stopping_ and is released before the database work, so posts can queue up
 * during a commit. Announcements packs stored records into payloads sent within that transaction,
 * and Announced unpacks them on the receiving side.
 */
#include "services/scores/ScoreWriter.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace kv::services {

namespace {

// NOTIFY payloads must stay under 8000 bytes.
constexpr size_t kMaxAnnouncementBytes = 7000;

}  // namespace

ScoreWriter::ScoreWriter(Database& db, ScoreStore& store, std::string table, ScoreWriterOptions options)
    : db_(db), store_(store), table_(std::move(table)), options_(std::move(options)) {
    // At least one thread is started even for writers = 0, as otherwise Write would wait forever.
    // threads_ is the last member declared, so all that Loop uses already exists.
    for (size_t i = 0; i < std::max<size_t>(1, options_.writers); ++i) threads_.emplace_back(&ScoreWriter::Loop, this);
}

ScoreWriter::~ScoreWriter() {
    {
        // Setting the flag under the lock keeps a thread that has just tested it from going to
        // sleep and missing the wake-up.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_) thread.join();
}

ScoreRecord ScoreWriter::Write(const ScoreRecord& post, int64_t seq) {
    // The job lives on the caller's stack and the queue holds only its address. That holds because
    // get() below waits for the promise, so a job must not be touched once its promise is set.
    Job job{post, seq, {}};
    std::future<ScoreRecord> done = job.done.get_future();
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(&job);
    }
    wake_.notify_one();
    return done.get();
}

void ScoreWriter::Loop() {
    std::vector<Job*> batch;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and nothing left to write
            // With 300 posts queued and maxBatch 256, this batch takes 256 and the other 44 wait
            // for the next pass or another writer.
            while (!queue_.empty() && batch.size() < options_.maxBatch) {
                batch.push_back(queue_.front());
                queue_.pop_front();
            }
        }
        Commit(batch);
        batch.clear();
    }
}

std::vector<ScoreRecord> ScoreWriter::WriteTogether(const std::vector<Job*>& batch) {
    std::vector<ScoreRecord> stored;
    stored.reserve(batch.size());
    std::vector<const ScoreRecord*> posts;
    std::vector<int64_t> seqs;
    for (const Job* job : batch) {
        posts.push_back(&job->post);
        seqs.push_back(job->seq);
    }
    // PostgreSQL delivers a notification only when its transaction commits, so a batch that is
    // rolled back announces nothing. The return for an empty channel leaves just the lambda, after
    // the writes are done.
    db_.Transaction([&] {
        stored = store_.MergeAll(table_, posts, seqs);
        if (options_.channel.empty()) return;
        for (const std::string& payload : Announcements(options_.instanceId, stored))
            db_.Query("SELECT pg_notify($1, $2)", {options_.channel, payload});
    });
    return stored;
}

void ScoreWriter::Commit(std::vector<Job*>& batch) {
    // Rows are locked in one order by every batch; posts of one player keep their arrival order.
    std::stable_sort(batch.begin(), batch.end(),
                     [](const Job* a, const Job* b) { return a->post.idUser < b->post.idUser; });
    std::vector<ScoreRecord> stored;
    try {
        stored = WriteTogether(batch);
    } catch (const std::exception&) {
        // The whole batch was rolled back: each post is tried alone, so one bad post fails alone.
        for (Job* job : batch) {
            std::vector<Job*> alone{job};
            try {
                Answer(alone, WriteTogether(alone));
            } catch (...) {
                // Write's done.get() throws this exception again in the thread of the caller who
                // posted.
                job->done.set_exception(std::current_exception());
            }
        }
        return;
    }
    Answer(batch, std::move(stored));
}

// stored[i] must be the record of batch[i]. The callback runs before the loop because the loop
// moves the records out.
void ScoreWriter::Answer(const std::vector<Job*>& batch, std::vector<ScoreRecord> stored) {
    // Committed: whatever happens now, every post of the batch is kept and answered as such.
    try {
        if (options_.onCommitted) options_.onCommitted(stored);
    } catch (const std::exception&) {
    }
    for (size_t i = 0; i < batch.size(); ++i) batch[i]->done.set_value(std::move(stored[i]));
}

std::vector<std::string> ScoreWriter::Announcements(const std::string& instanceId,
                                                    const std::vector<ScoreRecord>& records) {
    std::vector<std::string> payloads;
    nlohmann::json rows = nlohmann::json::array();
    size_t bytes = 0;
    auto flush = [&] {
        if (rows.empty()) return;
        payloads.push_back(nlohmann::json{{"from", instanceId}, {"records", rows}}.dump());
        rows = nlohmann::json::array();
        bytes = 0;
    };
    for (const ScoreRecord& r : records) {
        nlohmann::json row = {r.idUser, r.name, r.avatar, r.score, r.country, r.win, r.lose, r.fail, r.bestSeq, r.rev};
        // Names may escape to six bytes a character in JSON; a row stays well under the limit.
        size_t size = row.dump().size() + 1;
        // A payload's rows are held to 6900 bytes, which leaves 100 for the text around them; the
        // 1 added to each size is the comma. With 6800 bytes gathered, a row of 150 would make
        // 6950, so the gathered rows are sent off first and the row starts a new payload.
        if (bytes + size > kMaxAnnouncementBytes - 100) flush();
        rows.push_back(std::move(row));
        bytes += size;
    }
    flush();
    return payloads;
}

std::vector<ScoreRecord> ScoreWriter::Announced(const std::string& payload, const std::string& instanceId) {
    std::vector<ScoreRecord> records;
    nlohmann::json document = nlohmann::json::parse(payload);
    // This instance's own records are already in its lists through onCommitted, so its own
    // announcements give an empty result.
    if (document.at("from").get<std::string>() == instanceId) return records;
    for (const auto& row : document.at("records")) {
        // The positions are those in which Announcements writes a row, and both must change
        // together. A missing position or a wrong type throws.
        records.push_back({row.at(0).get<std::string>(), row.at(1).get<std::string>(), row.at(2).get<std::string>(),
                           row.at(3).get<int64_t>(), row.at(4).get<std::string>(), row.at(5).get<int64_t>(),
                           row.at(6).get<int64_t>(), row.at(7).get<int64_t>(), row.at(8).get<int64_t>(),
                           row.at(9).get<int64_t>()});
    }
    return records;
}

}  // namespace kv::services
