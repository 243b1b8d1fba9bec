#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "platform/web/PixelImage.h"

namespace kv {

class Renderer;

// A finished or running recording.
struct RecordedVideo {
    std::string id;              // the file's name
    std::filesystem::path file;
    PixelImage thumbnail;        // the first frame, small
    double seconds = 0.0;        // recorded length
};

// Records the game's window into a video file in the user's video folder: the picture is read back
// after the interface is drawn, a frame late, and encoded on a worker thread. One file per
// recording; a pause leaves a gap out of the file, not a still. Main thread only.
class GameplayRecorder {
public:
    struct Options {
        std::filesystem::path folder;  // where the files go; empty: DefaultFolder()
        int fps = 30;
        bool halfSize = true;          // the video is half the window's size
    };
    // Joins the renderer's frame (after every overlay) and reports readiness: true only when an
    // encoder opened for the window's size.
    static void Attach(Renderer& renderer, Options options);
    static void Detach();

    using ReadyHandler = std::function<void(bool enabled)>;
    using UploadedHandler = std::function<void(const std::string& videoId)>;
    using FailedHandler = std::function<void(const std::string& reason)>;
    // The ready handler is called at once with the present readiness.
    static void OnReady(ReadyHandler handler);
    static void OnUploaded(UploadedHandler handler);
    // A recording that stopped by itself (disk full, folder gone); the file so far is kept.
    static void OnFailed(FailedHandler handler);

    static bool Enabled();
    static bool IsRecording();  // recording or paused
    static bool IsPaused();

    static bool Start();
    static bool Stop();
    static bool Pause();
    static bool Resume();

    // The last recording (running or finished), or null.
    static const RecordedVideo* Last();
    // Opens the last file in the desktop's player.
    static bool Play();
    // Shows the sharing screen the game registered for the last recording.
    static bool Share();
    using ShareScreen = std::function<void(const RecordedVideo&)>;
    static void SetShareScreen(ShareScreen screen);
    // The sharing screen closed after the player opened or copied the file: counts as uploaded.
    static void ReportShared();
    // Opens the folder of the last file; puts its path on the clipboard.
    static bool OpenFolder();
    static bool CopyPath();

    // $XDG_VIDEOS_DIR, else the one in the user's user-dirs.dirs, else ~/Videos; then "Karvolin".
    static std::filesystem::path DefaultFolder();

    // Milliseconds of main-thread time the last recorded frame cost (read-back, copy, hand-over).
    static double LastFrameCostMs();
    // Frames of the running or last recording: handed to the encoder, encoded, dropped.
    struct Counts {
        long long submitted = 0, encoded = 0, dropped = 0;
    };
    static Counts FrameCounts();
};

}  // namespace kv
