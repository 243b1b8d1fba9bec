#pragma once
// Internal to platform/audio: which sound each voice of the output holds.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Object.h"

namespace kv {

class AudioClip;

struct Voice {
    std::shared_ptr<const AudioClip> clip;  // null: the voice is free
    ObjectId owner;                         // the AudioSource that started it
    float volumeScale = 1.0f;
    uint64_t startOrder = 0;
    bool oneShot = false;
    bool loop = false;
    bool paused = false;

    bool busy() const { return clip != nullptr; }
};

// A fixed set of voices. When all are busy a new sound takes the oldest one-shot, else the oldest
// main sound that does not loop; looping sounds (music) are never cut.
class VoicePool {
public:
    explicit VoicePool(int size) : voices_(static_cast<size_t>(size)) {}

    int size() const { return static_cast<int>(voices_.size()); }
    Voice& operator[](int index) { return voices_[static_cast<size_t>(index)]; }
    const Voice& operator[](int index) const { return voices_[static_cast<size_t>(index)]; }

    // A voice for a new sound, or -1 when every voice holds a loop.
    int Acquire() const;
    // Puts `voice` on slot `index`, newer than every sound before it.
    void Start(int index, Voice voice);
    void Release(int index) { voices_[static_cast<size_t>(index)] = Voice{}; }
    // The voice with the main sound of `owner`, or -1.
    int FindMain(ObjectId owner) const;
    int busyCount() const;

private:
    int FirstFree() const;
    int Oldest(bool oneShot) const;

    std::vector<Voice> voices_;
    uint64_t nextOrder_ = 1;
};

}  // namespace kv
