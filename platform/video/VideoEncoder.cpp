/*
 * Turns RGBA pictures into an H.264 MP4 file on a worker thread. Open prepares the codec, file,
 * scaler and a fixed set of buffers, then starts the worker. The caller Borrows a buffer, fills it
 * and either Submits it or Gives it Back; the worker encodes queued buffers in order and returns
 * them to the free list. The mutex guards the lists, flags, error and counts, while the FFmpeg
 * objects belong to the worker as long as it runs. Close lets the queue run out, joins the worker
 * and then completes the file.
 */
#include "platform/video/VideoEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace kv {
namespace {

constexpr int kBuffers = 4;  // frames in flight between the game and the worker

std::string AvError(const char* what, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return std::string(what) + ": " + text;
}

const AVCodec* FindEncoder() {
    // The library's own chatter stays out of the game's log; failures are reported by us.
    av_log_set_level(AV_LOG_ERROR);
    if (const AVCodec* x264 = avcodec_find_encoder_by_name("libx264")) return x264;
    return avcodec_find_encoder(AV_CODEC_ID_H264);
}

AVCodecContext* OpenCodec(const VideoEncoder::Settings& s, bool globalHeader, std::string* error) {
    const AVCodec* codec = FindEncoder();
    if (!codec) {
        *error = "no H.264 encoder";
        return nullptr;
    }
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->width = s.width;
    ctx->height = s.height;
    // Timestamps count pictures: at 30 fps a pts of 45 is 1.5 seconds.
    ctx->time_base = {1, s.fps};
    ctx->framerate = {s.fps, 1};
    ctx->pix_fmt = AV_PIX_FMT_YUV420P;
    ctx->gop_size = s.fps;  // a key frame (and so a fragment) every second
    // Without B-frames packets leave the encoder in display order.
    ctx->max_b_frames = 0;
    ctx->thread_count = 2;
    // Formats that ask for it keep the codec's parameters once in the file header rather than in
    // the stream.
    if (globalHeader) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // These are libx264's options. Another encoder that lacks them refuses the call, which is
    // ignored, and opens with its own defaults.
    av_opt_set(ctx->priv_data, "preset", "veryfast", 0);
    av_opt_set(ctx->priv_data, "crf", "23", 0);
    const int r = avcodec_open2(ctx, codec, nullptr);
    if (r < 0) {
        *error = AvError("the H.264 encoder did not open", r);
        // Also sets ctx to null, so the return below reports the failure.
        avcodec_free_context(&ctx);
    }
    return ctx;
}

}  // namespace

struct VideoEncoder::Impl {
    Settings settings;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    // Owned by format and freed with it.
    AVStream* stream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;

    // The free list and the queue point into this vector, so it must not be resized once Open has
    // filled it.
    std::vector<std::vector<uint8_t>> buffers;
    std::vector<std::vector<uint8_t>*> free;
    std::deque<std::pair<std::vector<uint8_t>*, int64_t>> queue;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::thread worker;
    bool stopping = false;
    bool failed = false;
    std::string error;
    Stats stats;
    // Starts at -1 so that a first pts of 0 is accepted.
    int64_t lastPts = -1;

    // Keeps the first reason only, as later errors tend to follow from it. Takes the mutex itself,
    // so it must not be called with the mutex held.
    void Fail(std::string why) {
        std::lock_guard lock(mutex);
        if (!failed) error = std::move(why);
        failed = true;
    }
    bool IsFailed() const {
        std::lock_guard lock(mutex);
        return failed;
    }

    // Writes every packet the encoder has ready.
    void Drain() {
        while (!IsFailed()) {
            const int r = avcodec_receive_packet(codec, packet);
            // EAGAIN means the encoder wants more input; EOF means a flush has delivered
            // everything.
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
            if (r < 0) return Fail(AvError("encoding failed", r));
            // Writing the header may have changed the stream's time base. With 1/15360, pts 1 at
            // 30 fps becomes 512.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // Read now because the write call takes over the packet's data and leaves it blank.
            const int64_t size = packet->size;
            const int w = av_interleaved_write_frame(format, packet);
            // File output is buffered, so a disk error may show only in pb->error and not in the
            // call's result.
            if (w < 0 || format->pb->error < 0) return Fail(AvError("the video file cannot be written", w < 0 ? w : format->pb->error));
            std::lock_guard lock(mutex);
            stats.bytes += size;
        }
    }

    void Encode(const std::vector<uint8_t>& rgba, int64_t pts) {
        // The encoder may still hold a reference to the last picture; this gives the frame fresh
        // buffers when it does.
        if (av_frame_make_writable(frame) < 0) return Fail("no frame to encode into");
        const int stride = settings.sourceWidth * 4;
        const uint8_t* src[1] = {rgba.data()};
        int strides[1] = {stride};
        if (settings.bottomUp) {
            // Starts at the last row and steps backwards, so scaling also turns the picture
            // upright. For 1920 x 1080 that is byte 1079 * 7680 with a stride of -7680.
            src[0] = rgba.data() + static_cast<size_t>(settings.sourceHeight - 1) * stride;
            strides[0] = -stride;
        }
        sws_scale(scaler, src, strides, 0, settings.sourceHeight, frame->data, frame->linesize);
        frame->pts = pts;
        const int r = avcodec_send_frame(codec, frame);
        if (r < 0) return Fail(AvError("encoding failed", r));
        {
            std::lock_guard lock(mutex);
            ++stats.encoded;
        }
        Drain();
    }

    void Run() {
        for (;;) {
            std::pair<std::vector<uint8_t>*, int64_t> job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || !queue.empty(); });
                // The queue can be empty here only when stopping, so pictures queued before Close
                // are still handled.
                if (queue.empty()) break;
                job = queue.front();
                queue.pop_front();
            }
            // After a failure the remaining jobs are not encoded, but their buffers still go back
            // to the free list.
            if (!IsFailed()) Encode(*job.first, job.second);
            std::lock_guard lock(mutex);
            free.push_back(job.first);
        }
        if (!IsFailed()) {
            // A null frame tells the encoder to give up the pictures it is holding back.
            avcodec_send_frame(codec, nullptr);
            Drain();
        }
    }

    // Copes with a half-finished Open and with a second call: whatever is null is skipped, and
    // freed pointers are reset.
    void Release() {
        if (format) {
            if (format->pb) {
                av_write_trailer(format);
                avio_closep(&format->pb);
            }
            avformat_free_context(format);
            format = nullptr;
        }
        avcodec_free_context(&codec);
        sws_freeContext(scaler);
        scaler = nullptr;
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
};

VideoEncoder::VideoEncoder() : impl_(std::make_unique<Impl>()) {}
VideoEncoder::~VideoEncoder() { Close(); }

bool VideoEncoder::Available(const Settings& settings, std::string* error) {
    AVCodecContext* ctx = OpenCodec(settings, true, error);
    const bool ok = ctx != nullptr;
    // Does nothing when OpenCodec failed and left ctx null.
    avcodec_free_context(&ctx);
    return ok;
}

bool VideoEncoder::Open(const std::filesystem::path& file, const Settings& s, std::string* error) {
    Close();
    // A fresh Impl clears the flags, counts, error and last pts of the recording before.
    impl_ = std::make_unique<Impl>();
    Impl& m = *impl_;
    m.settings = s;
    int r = avformat_alloc_output_context2(&m.format, nullptr, "mp4", file.c_str());
    if (r < 0 || !m.format) {
        *error = AvError("no MP4 writer", r);
        return false;
    }
    // Comes before the file is opened, so a missing encoder leaves no empty file behind.
    m.codec = OpenCodec(s, (m.format->oformat->flags & AVFMT_GLOBALHEADER) != 0, error);
    if (!m.codec) {
        m.Release();
        return false;
    }
    m.stream = avformat_new_stream(m.format, nullptr);
    avcodec_parameters_from_context(m.stream->codecpar, m.codec);
    m.stream->time_base = m.codec->time_base;
    r = avio_open(&m.format->pb, file.c_str(), AVIO_FLAG_WRITE);
    if (r < 0) {
        *error = AvError(("cannot write " + file.string()).c_str(), r);
        m.Release();
        return false;
    }
    AVDictionary* options = nullptr;
    // Writes a fragmented MP4: the index comes first and each key frame begins a new fragment, so
    // a file cut short still plays up to its last whole fragment.
    av_dict_set(&options, "movflags", "frag_keyframe+empty_moov+default_base_moof", 0);
    r = avformat_write_header(m.format, &options);
    av_dict_free(&options);
    if (r < 0) {
        *error = AvError("cannot start the video file", r);
        // Closed here so that Release finds no pb and writes no trailer, which is not allowed
        // without a header.
        avio_closep(&m.format->pb);
        m.Release();
        return false;
    }
    m.scaler = sws_getContext(s.sourceWidth, s.sourceHeight, AV_PIX_FMT_RGBA, s.width, s.height, AV_PIX_FMT_YUV420P,
                              SWS_BILINEAR, nullptr, nullptr, nullptr);
    m.frame = av_frame_alloc();
    m.frame->format = AV_PIX_FMT_YUV420P;
    m.frame->width = s.width;
    m.frame->height = s.height;
    m.packet = av_packet_alloc();
    if (!m.scaler || av_frame_get_buffer(m.frame, 0) < 0) {
        *error = "cannot convert frames to the video's size";
        m.Release();
        return false;
    }
    m.buffers.resize(kBuffers);
    for (auto& b : m.buffers) {
        b.resize(static_cast<size_t>(s.sourceWidth) * s.sourceHeight * 4);
        m.free.push_back(&b);
    }
    // Started last, as the worker uses everything above. A joinable worker is also what marks the
    // encoder as open.
    m.worker = std::thread([&m] { m.Run(); });
    return true;
}

// Does not wait for a buffer: with all of them in use, the picture is counted as dropped and the
// game goes on. A borrowed buffer must come back through Submit or GiveBack, or there is one fewer
// for the rest of the recording.
std::vector<uint8_t>* VideoEncoder::Borrow() {
    Impl& m = *impl_;
    std::lock_guard lock(m.mutex);
    if (!m.worker.joinable() || m.failed || m.free.empty()) {
        ++m.stats.dropped;
        return nullptr;
    }
    std::vector<uint8_t>* b = m.free.back();
    m.free.pop_back();
    return b;
}

void VideoEncoder::GiveBack(std::vector<uint8_t>* frame) {
    std::lock_guard lock(impl_->mutex);
    impl_->free.push_back(frame);
}

void VideoEncoder::Submit(std::vector<uint8_t>* frame, int64_t pts) {
    Impl& m = *impl_;
    {
        std::lock_guard lock(m.mutex);
        // Timestamps must rise strictly. A repeated or older one is dropped, and its buffer goes
        // straight back.
        if (pts <= m.lastPts) {
            m.free.push_back(frame);
            ++m.stats.dropped;
            return;
        }
        m.lastPts = pts;
        ++m.stats.submitted;
        m.queue.emplace_back(frame, pts);
    }
    m.wake.notify_one();
}

void VideoEncoder::Close() {
    if (!impl_) return;
    Impl& m = *impl_;
    if (m.worker.joinable()) {
        {
            std::lock_guard lock(m.mutex);
            // Set under the mutex, so the worker cannot miss it between testing its condition and
            // going to sleep.
            m.stopping = true;
        }
        m.wake.notify_one();
        m.worker.join();
    }
    // Only after the join, since the worker uses the codec and the file to its end. impl_ itself
    // stays, so Error and GetStats still answer.
    m.Release();
}

bool VideoEncoder::IsOpen() const { return impl_ && impl_->worker.joinable(); }
bool VideoEncoder::Failed() const { return impl_ && impl_->IsFailed(); }

std::string VideoEncoder::Error() const {
    if (!impl_) return {};
    std::lock_guard lock(impl_->mutex);
    return impl_->error;
}

VideoEncoder::Stats VideoEncoder::GetStats() const {
    if (!impl_) return {};
    std::lock_guard lock(impl_->mutex);
    return impl_->stats;
}

}  // namespace kv
