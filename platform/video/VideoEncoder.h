#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kv {

// Encodes RGBA frames into an H.264 video (fragmented MP4, so a file cut short by a full disk
// still plays up to its last fragment) on a worker thread of its own. The caller hands frames over
// with Submit and never waits for the encoder; frames the worker cannot keep up with are dropped
// and counted.
class VideoEncoder {
public:
    struct Settings {
        int sourceWidth = 0, sourceHeight = 0;  // the frames handed in
        int width = 0, height = 0;              // the video's size (even numbers)
        int fps = 30;
        bool bottomUp = true;                   // rows of the frames run bottom up (GL read-back)
    };
    struct Stats {
        int64_t submitted = 0, encoded = 0, dropped = 0;
        int64_t bytes = 0;
    };

    VideoEncoder();
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // True when an encoder for these settings can be opened on this machine.
    static bool Available(const Settings& settings, std::string* error);

    bool Open(const std::filesystem::path& file, const Settings& settings, std::string* error);
    // A buffer of sourceWidth x sourceHeight x 4 bytes to fill and hand back with Submit; null when
    // every buffer is queued (the frame is then dropped).
    std::vector<uint8_t>* Borrow();
    // A borrowed buffer handed back unused.
    void GiveBack(std::vector<uint8_t>* frame);
    // `pts` counts frames at the video's rate; it must grow.
    void Submit(std::vector<uint8_t>* frame, int64_t pts);
    // Flushes what is queued, finishes the file and stops the worker. Safe to call twice.
    void Close();

    bool IsOpen() const;
    // Set once writing failed (disk full, folder gone); the worker then stops taking frames.
    bool Failed() const;
    std::string Error() const;
    Stats GetStats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kv
