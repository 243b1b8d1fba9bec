/*
 * Drives a recording from the renderer's frame callback. Attach hooks OnFrame in and probes for an
 * encoder, and Start opens a file. From then on OnFrame first hands the picture read earlier to
 * the encoder and then, when one is due, asks the grabber for the next. FinishRecording is the
 * common way out for Stop, Share, Detach and an encoder failure. All of it works on the one State
 * behind S(), whose handlers, share screen and last recording outlive Detach.
 */
#include "platform/video/GameplayRecorder.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>

#include "platform/ads/Browser.h"
#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "platform/video/FrameGrabber.h"
#include "platform/video/VideoEncoder.h"
#include "platform/web/ImageCodec.h"

namespace kv {
namespace {

constexpr int kThumbWidth = 120;

struct State {
    Renderer* renderer = nullptr;
    int overlay = 0;
    GameplayRecorder::Options options;
    bool enabled = false;
    GameplayRecorder::ReadyHandler onReady;
    GameplayRecorder::UploadedHandler onUploaded;
    GameplayRecorder::FailedHandler onFailed;
    GameplayRecorder::ShareScreen shareScreen;

    // Exists from Attach to Detach. A recording runs only within that span, which is why the frame
    // code uses it without a null check.
    std::unique_ptr<FrameGrabber> grabber;
    VideoEncoder encoder;
    VideoEncoder::Settings settings;
    bool recording = false, paused = false;
    double recorded = 0.0;  // seconds of picture taken so far
    // Number of the next picture, in units of 1/fps. It travels through the grabber as the tag and
    // comes back as the encoder's pts.
    int64_t nextPts = 0;
    bool wantThumbnail = false;
    // Takes the picture when the encoder has no buffer to lend.
    std::vector<uint8_t> scratch;
    std::optional<RecordedVideo> last;
    double lastCostMs = 0.0;
};

State& S() {
    static State s;
    return s;
}

// Even sizes: the video's colour planes are half the picture's.
int Even(int v) { return std::max(2, v & ~1); }

// Expands a leading $HOME, the form user-dirs.dirs uses: "$HOME/Videos" loses its first five
// characters and "/Videos" is appended to the home folder. Other values pass unchanged.
std::string HomeRelative(std::string value) {
    if (value.starts_with("$HOME")) {
        const char* home = std::getenv("HOME");
        value = std::string(home ? home : "") + value.substr(5);
    }
    return value;
}

// Scales by picking the nearest source pixel and turns the picture upright. A 1920 x 1080 frame
// gives 120 x 67, and row 0 comes from source row 1079, the top of a bottom-up picture.
PixelImage Thumbnail(const std::vector<uint8_t>& bottomUp, int w, int h) {
    PixelImage t;
    t.width = kThumbWidth;
    t.height = std::max(1, h * kThumbWidth / std::max(1, w));
    t.pixels.resize(t.RowBytes() * t.height);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            const int sx = x * w / t.width, sy = h - 1 - y * h / t.height;
            std::memcpy(&t.pixels[(static_cast<size_t>(y) * t.width + x) * 4],
                        &bottomUp[(static_cast<size_t>(sy) * w + sx) * 4], 4);
            // The window's alpha means nothing here; left as it is, it could make the thumbnail
            // see-through.
            t.pixels[(static_cast<size_t>(y) * t.width + x) * 4 + 3] = 255;
        }
    return t;
}

// Close blocks until the worker has encoded what is queued. Reads still in the grabber are
// dropped: their tags belong to this recording, and a high one arriving in the next would make the
// encoder refuse the low numbers that follow it.
void FinishRecording() {
    State& s = S();
    s.encoder.Close();
    s.recording = s.paused = false;
    if (s.grabber) s.grabber->Drop();
    if (s.last) s.last->seconds = s.recorded;
}

// Hands the frame read last time to the encoder.
void CollectFrame() {
    State& s = S();
    if (!s.grabber->Pending()) return;
    int64_t pts = 0;
    std::vector<uint8_t>* buffer = s.encoder.Borrow();
    std::vector<uint8_t>& target = buffer ? *buffer : s.scratch;
    // The size must equal the bytes of the read, or Collect rejects it. The encoder's own buffers
    // are made to the same size in Open.
    if (!buffer) s.scratch.resize(static_cast<size_t>(s.settings.sourceWidth) * s.settings.sourceHeight * 4);
    // The read is collected even without an encoder buffer, which frees the grabber's slot and
    // still allows a thumbnail. Borrow has already counted that frame as dropped.
    if (!s.grabber->Collect(target.data(), target.size(), &pts)) {
        if (buffer) s.encoder.GiveBack(buffer);
        return;
    }
    // Only the first picture collected after Start gets here. The JPEG is written beside the video
    // under the video's full name plus ".jpg".
    if (s.wantThumbnail && s.last) {
        s.last->thumbnail = Thumbnail(target, s.settings.sourceWidth, s.settings.sourceHeight);
        s.wantThumbnail = false;
        const std::vector<uint8_t> jpeg = ImageCodec::EncodeJpeg(s.last->thumbnail);
        std::ofstream(s.last->file.string() + ".jpg", std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    }
    if (buffer) s.encoder.Submit(buffer, pts);
}

void OnFrame(int width, int height) {
    State& s = S();
    if (!s.recording) return;
    const auto began = std::chrono::steady_clock::now();
    // Collecting comes before the new request, so the read taken out belongs to an earlier frame
    // and its slot is free again.
    CollectFrame();
    if (s.encoder.Failed()) {
        const std::string why = s.encoder.Error();
        // The recording is closed before the handler is told, so the handler sees it as stopped
        // and may call Start again.
        FinishRecording();
        Debug::Log("Recording stopped: " + why);
        if (s.onFailed) s.onFailed(why);
        return;
    }
    // The encoder's buffers and scaler are fixed to the size at Start, so a window of another size
    // is treated like a pause: no picture is taken and the recorded time stands still.
    if (!s.paused && width == s.settings.sourceWidth && height == s.settings.sourceHeight) {
        s.recorded += Time::unscaledDeltaTime;
        // Thins a fast game down to the video's rate. At 100 frames a second and 30 fps the
        // product grows by 0.3 a frame: 0.3 takes picture 0, 0.6 and 0.9 take none, 1.2 takes
        // picture 1.
        if (s.recorded * s.settings.fps >= static_cast<double>(s.nextPts)) s.grabber->Request(width, height, s.nextPts++);
    }
    s.lastCostMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
}

// Zero-padded with the year first, so file names sort by time.
std::string Stamp() {
    const DateTime t = Device::Now();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

}  // namespace

std::filesystem::path GameplayRecorder::DefaultFolder() {
    if (const char* videos = std::getenv("XDG_VIDEOS_DIR"); videos && *videos)
        return std::filesystem::path(HomeRelative(videos)) / "Karvolin";
    std::filesystem::path dirs;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        dirs = std::filesystem::path(config) / "user-dirs.dirs";
    else if (const char* home = std::getenv("HOME"); home && *home)
        dirs = std::filesystem::path(home) / ".config" / "user-dirs.dirs";
    // A path that is empty or names no file leaves the stream failed; the loop then reads nothing
    // and the fallback below applies.
    std::ifstream in(dirs);
    // The prefix is 16 characters and the closing quote one more, so a line must be longer than 17
    // to hold a value. XDG_VIDEOS_DIR="$HOME/Videos" has 29, and substr(16, 12) yields
    // $HOME/Videos.
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("XDG_VIDEOS_DIR=\"") && line.size() > 17 && line.back() == '"')
            return std::filesystem::path(HomeRelative(line.substr(16, line.size() - 17))) / "Karvolin";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / "Videos" / "Karvolin";
}

void GameplayRecorder::Attach(Renderer& renderer, Options options) {
    // Attaching again ends a running recording and removes the earlier overlay first, so OnFrame
    // is not hooked in twice.
    Detach();
    State& s = S();
    s.renderer = &renderer;
    s.options = std::move(options);
    if (s.options.folder.empty()) s.options.folder = DefaultFolder();
    s.grabber = std::make_unique<FrameGrabber>();
    s.overlay = renderer.AddOverlay(OnFrame);
    // The source size is left unset because the probe opens only the codec, which needs the
    // video's own size and rate.
    VideoEncoder::Settings probe;
    probe.width = Even(Device::ScreenWidth() / (s.options.halfSize ? 2 : 1));
    probe.height = Even(Device::ScreenHeight() / (s.options.halfSize ? 2 : 1));
    probe.fps = s.options.fps;
    std::string error;
    s.enabled = VideoEncoder::Available(probe, &error);
    if (!s.enabled) Debug::Log("Recording unavailable: " + error);
    if (s.onReady) s.onReady(s.enabled);
}

void GameplayRecorder::Detach() {
    State& s = S();
    // Must come before the grabber is released, since finishing still drops its reads.
    if (s.recording) FinishRecording();
    if (s.renderer) s.renderer->RemoveOverlay(s.overlay);
    s.grabber.reset();
    s.renderer = nullptr;
    s.enabled = false;
}

void GameplayRecorder::OnReady(ReadyHandler handler) {
    S().onReady = std::move(handler);
    if (S().onReady) S().onReady(S().enabled);
}
void GameplayRecorder::OnUploaded(UploadedHandler handler) { S().onUploaded = std::move(handler); }
void GameplayRecorder::OnFailed(FailedHandler handler) { S().onFailed = std::move(handler); }

bool GameplayRecorder::Enabled() { return S().enabled; }
bool GameplayRecorder::IsRecording() { return S().recording; }
bool GameplayRecorder::IsPaused() { return S().recording && S().paused; }

// False when no encoder is available, when a recording is already running (paused or not), or when
// the file cannot be opened; only the last case calls the failed handler.
bool GameplayRecorder::Start() {
    State& s = S();
    if (!s.enabled || s.recording) return false;
    std::error_code ec;
    // The error code is not looked at here: a folder that could not be made shows up as a failure
    // to open the file below.
    std::filesystem::create_directories(s.options.folder, ec);
    RecordedVideo video;
    video.id = "karvolin-" + Stamp() + ".mp4";
    video.file = s.options.folder / video.id;
    s.settings.sourceWidth = Device::ScreenWidth();
    s.settings.sourceHeight = Device::ScreenHeight();
    s.settings.width = Even(s.settings.sourceWidth / (s.options.halfSize ? 2 : 1));
    s.settings.height = Even(s.settings.sourceHeight / (s.options.halfSize ? 2 : 1));
    s.settings.fps = s.options.fps;
    std::string error;
    if (!s.encoder.Open(video.file, s.settings, &error)) {
        Debug::Log("Recording not started: " + error);
        if (s.onFailed) s.onFailed(error);
        return false;
    }
    // Replaced only once the encoder is open, so a failed start leaves the previous recording as
    // Last().
    s.last = std::move(video);
    s.recording = true;
    s.paused = false;
    s.recorded = 0.0;
    s.nextPts = 0;
    s.wantThumbnail = true;
    return true;
}

bool GameplayRecorder::Stop() {
    if (!S().recording) return false;
    FinishRecording();
    return true;
}

bool GameplayRecorder::Pause() {
    State& s = S();
    if (!s.recording || s.paused) return false;
    s.paused = true;
    return true;
}

bool GameplayRecorder::Resume() {
    State& s = S();
    if (!s.recording || !s.paused) return false;
    s.paused = false;
    return true;
}

const RecordedVideo* GameplayRecorder::Last() { return S().last ? &*S().last : nullptr; }

bool GameplayRecorder::Play() {
    if (!S().last) return false;
    Browser::Open(S().last->file.string());
    return true;
}

bool GameplayRecorder::OpenFolder() {
    if (!S().last) return false;
    Browser::Open(S().last->file.parent_path().string());
    return true;
}

bool GameplayRecorder::CopyPath() {
    if (!S().last) return false;
    // Without a video subsystem (headless) there is no clipboard; the path is still logged.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(S().last->file.c_str());
    Debug::Log("Video path copied: " + S().last->file.string());
    return true;
}

bool GameplayRecorder::Share() {
    State& s = S();
    if (!s.last || !s.shareScreen) return false;
    // Ends a running recording first, so the share screen gets a complete file and its final
    // length.
    if (s.recording) FinishRecording();
    s.shareScreen(*s.last);
    return true;
}

void GameplayRecorder::SetShareScreen(ShareScreen screen) { S().shareScreen = std::move(screen); }

void GameplayRecorder::ReportShared() {
    State& s = S();
    if (s.last && s.onUploaded) s.onUploaded(s.last->id);
}

double GameplayRecorder::LastFrameCostMs() { return S().lastCostMs; }

GameplayRecorder::Counts GameplayRecorder::FrameCounts() {
    // The encoder keeps its counts after Close, until the next Open.
    const VideoEncoder::Stats s = S().encoder.GetStats();
    return {s.submitted, s.encoded, s.dropped};
}

}  // namespace kv
