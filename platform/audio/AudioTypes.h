#pragma once
#include <string>

#include "platform/core/Object.h"

namespace kv {

// The two volume switches of the settings: background music and sound effects.
enum class AudioGroup { Effects, Music };

// One start of a sound, as recorded while nothing reaches a device (headless, or no device).
struct PlayedSound {
    std::string clip;
    float pitch = 1.0f;
    float volume = 1.0f;  // the player's volume times the one-shot scale
    bool loop = false;
    bool oneShot = false;
    AudioGroup group = AudioGroup::Effects;
    double time = 0.0;  // game time of the start
};

// What one voice of the pool is doing, read back from the output (diagnostics and tests).
struct VoiceInfo {
    bool busy = false;     // holds a sound, playing or paused
    bool paused = false;
    bool oneShot = false;
    bool loop = false;
    std::string clip;
    float gain = 0.0f;     // as the output has it: volume, mute, one-shot scale and group
    float pitch = 1.0f;
    float position = 0.0f; // seconds into the clip
    ObjectId owner;
};

}  // namespace kv
