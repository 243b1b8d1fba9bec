/*
 * Runs picture decoding on a detached worker and hands results back through tickets that the
 * caller polls. Submit queues the bytes as a job, Work decodes them with the mutex released, and
 * Take collects the result and removes the job. Timeouts are noticed only inside Take, which then
 * replaces the worker by raising the generation. Everything both sides touch lives in Shared,
 * guarded by its mutex and kept alive by each worker's own reference.
 */
#include "platform/web/PictureDecoder.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "platform/web/ImageCodec.h"

namespace kv {

struct PictureDecoder::Shared {
    using Clock = std::chrono::steady_clock;
    // A job waits with all flags false, then is running, then done; once done it stays in the map
    // until Take or Cancel removes it.
    struct Job {
        std::string bytes;
        bool running = false;
        bool done = false;
        bool cancelled = false;
        Clock::time_point started;
        Result result;
    };

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Ticket> queue;
    std::map<Ticket, Job> jobs;
    Ticket nextTicket = 1;
    // Equals the total size of the jobs still in the queue; a picture leaves this sum when a
    // worker picks it up.
    std::size_t queuedBytes = 0;
    // Each worker knows its generation; a worker given up finds a newer one current and leaves.
    std::uint64_t generation = 0;
    int givenUp = 0;
    bool stopping = false;
    std::chrono::milliseconds budget;
    Decode decode;

    void Work(std::uint64_t mine);
};

void PictureDecoder::Shared::Work(std::uint64_t mine) {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [&] { return stopping || generation != mine || !queue.empty(); });
        if (stopping || generation != mine) return;
        const Ticket ticket = queue.front();
        queue.pop_front();
        Job& job = jobs[ticket];
        job.running = true;
        job.started = Clock::now();
        // Moving the bytes into a local keeps them valid for the decoder while the lock is
        // released, even if the job is erased meanwhile.
        const std::string bytes = std::move(job.bytes);
        queuedBytes -= bytes.size();
        lock.unlock();
        std::string error;
        std::optional<PixelImage> image =
            decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), &error);
        lock.lock();
        // The job may have been cancelled or timed out meanwhile; then the answer is dropped.
        const auto found = jobs.find(ticket);
        // A newer generation means Take has already failed this job and the queue belongs to
        // another worker, so this one leaves without touching either.
        if (generation != mine) return;
        if (found == jobs.end()) continue;
        if (found->second.cancelled) {
            jobs.erase(found);
            continue;
        }
        if (found->second.done) continue;
        found->second.done = true;
        found->second.running = false;
        found->second.result = Result{std::move(image), std::move(error)};
    }
}

PictureDecoder::PictureDecoder(std::chrono::milliseconds budget, Decode decode) : shared_(std::make_shared<Shared>()) {
    shared_->budget = budget;
    shared_->decode = decode ? std::move(decode) : Decode([](std::span<const std::uint8_t> bytes, std::string* error) {
        return ImageCodec::Decode(bytes, error);
    });
    StartWorker();
}

// Workers are never joined: one may be stuck inside a decoder for good. Each holds the shared
// state, so whatever outlives the decoder stays valid.
PictureDecoder::~PictureDecoder() {
    std::lock_guard lock(shared_->mutex);
    shared_->stopping = true;
    shared_->wake.notify_all();
}

// Callers hold the mutex, except the constructor, which runs before any worker exists. Raising the
// generation retires the previous worker and makes the new one current.
void PictureDecoder::StartWorker() {
    const std::uint64_t generation = ++shared_->generation;
    std::thread([shared = shared_, generation] { shared->Work(generation); }).detach();
}

PictureDecoder::Ticket PictureDecoder::Submit(std::string bytes) {
    std::lock_guard lock(shared_->mutex);
    const Ticket ticket = shared_->nextTicket++;
    Shared::Job& job = shared_->jobs[ticket];
    // Refused pictures still get a ticket with a finished job, so the caller learns the reason
    // through Take as usual.
    if (shared_->givenUp >= kMaxGivenUp) {
        job.done = true;
        job.result.error = "picture not decoded: earlier pictures never finished decoding";
        return ticket;
    }
    // With 15 MiB waiting, a 2 MiB picture is refused and a 1 MiB one still fits; the picture
    // being decoded no longer counts.
    if (shared_->queuedBytes + bytes.size() > kMaxQueuedBytes) {
        job.done = true;
        job.result.error = "picture not decoded: too many pictures are waiting";
        return ticket;
    }
    shared_->queuedBytes += bytes.size();
    job.bytes = std::move(bytes);
    shared_->queue.push_back(ticket);
    shared_->wake.notify_all();
    return ticket;
}

bool PictureDecoder::Take(Ticket ticket, Result* result) {
    std::lock_guard lock(shared_->mutex);
    const auto found = shared_->jobs.find(ticket);
    if (found == shared_->jobs.end()) return false;
    Shared::Job& job = found->second;
    // The budget runs from the start of decoding, so time spent in the queue does not count
    // against a picture.
    if (!job.done && job.running && Shared::Clock::now() - job.started > shared_->budget) {
        job.done = true;
        job.result.error = "picture took longer than " + std::to_string(shared_->budget.count()) + " ms to decode";
        ++shared_->givenUp;
        // With a limit of 3, the first and second timeouts start a replacement; the third fails
        // the whole queue.
        if (shared_->givenUp < kMaxGivenUp) {
            StartWorker();
        } else {
            // No worker is left: what still waits fails now instead of never.
            ++shared_->generation;
            for (const Ticket waiting : shared_->queue) {
                shared_->queuedBytes -= shared_->jobs[waiting].bytes.size();
                shared_->jobs[waiting].bytes.clear();
                shared_->jobs[waiting].done = true;
                shared_->jobs[waiting].result.error = "picture not decoded: earlier pictures never finished decoding";
            }
            shared_->queue.clear();
        }
        shared_->wake.notify_all();
    }
    if (!job.done) return false;
    *result = std::move(job.result);
    // A result is handed out once; asking again for the same ticket returns false.
    shared_->jobs.erase(found);
    return true;
}

void PictureDecoder::Cancel(Ticket ticket) {
    std::lock_guard lock(shared_->mutex);
    const auto found = shared_->jobs.find(ticket);
    if (found == shared_->jobs.end()) return;
    // Only a job still in the queue has its bytes in the sum; for a running one Work has already
    // subtracted them.
    if (std::erase(shared_->queue, ticket) > 0) shared_->queuedBytes -= found->second.bytes.size();
    // The worker drops the answer of a picture it is decoding, and forgets it then.
    if (found->second.running && !found->second.done)
        found->second.cancelled = true;
    else
        shared_->jobs.erase(found);
}

int PictureDecoder::givenUpWorkers() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->givenUp;
}

}  // namespace kv
