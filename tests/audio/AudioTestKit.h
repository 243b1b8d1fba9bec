#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace kv::test {

inline EngineConfig Headless() {
    EngineConfig config;
    config.headless = true;
    return config;
}

// A clip of `seconds` of a quiet square wave at 8 kHz; only its length matters to the player.
inline std::shared_ptr<AudioClip> MakeClip(const std::string& name, float seconds, int channels = 1) {
    const int frames = static_cast<int>(seconds * 8000.0f);
    std::vector<int16_t> samples(static_cast<size_t>(frames * channels));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 8) % 2 ? 3000 : -3000;
    return AudioClip::Create(name, channels, 8000, std::move(samples));
}

inline AudioSource* MakeSource(const std::shared_ptr<AudioClip>& clip, const std::string& name = "Player") {
    auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
    source->clip = clip;
    return source;
}

// Index of the voice holding `clip`'s sound, -1 when none does.
inline int VoiceOf(const AudioSystem& audio, const std::string& clip) {
    for (int i = 0; i < audio.voiceCount(); ++i)
        if (audio.voice(i).busy && audio.voice(i).clip == clip) return i;
    return -1;
}

inline std::vector<std::string> BusyClips(const AudioSystem& audio) {
    std::vector<std::string> clips;
    for (int i = 0; i < audio.voiceCount(); ++i)
        if (audio.voice(i).busy) clips.push_back(audio.voice(i).clip);
    return clips;
}

}  // namespace kv::test
