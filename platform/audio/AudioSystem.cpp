/*
 * Maps the sounds of all players onto a fixed set of voices, kept twice under the same index: in
 * the pool, which knows the owner and clip, and in the output, which makes the sound. StartVoice
 * and ReleaseVoice change both sides together. Voices remember their player by id rather than by
 * pointer, and EndFrame looks it up each frame to pass on its current volume, pitch and loop.
 * Starts are recorded only when the output is silent.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/OpenAlOutput.h"
#include "platform/audio/SilentOutput.h"
#include "platform/audio/VoicePool.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"

namespace kv {

namespace {

AudioSystem* g_current = nullptr;

constexpr size_t kMaxPlayed = 4096;
// OpenAL needs a positive pitch; beyond these the sound is useless anyway.
constexpr float kMinPitch = 1.0f / 64.0f;
constexpr float kMaxPitch = 8.0f;

// The output may have fewer voices than asked for, so callers must size themselves by its
// voiceCount().
std::unique_ptr<AudioOutput> OpenOutput(bool headless, int voiceCount) {
    if (!headless) {
        if (auto device = OpenAlOutput::Open(voiceCount)) return device;
        Debug::Log("No sound device: sounds are silent");
    }
    return std::make_unique<SilentOutput>(voiceCount);
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float PitchOf(const AudioSource& source) { return std::clamp(source.pitch, kMinPitch, kMaxPitch); }

}  // namespace

struct AudioSystem::State {
    std::unique_ptr<AudioOutput> output;
    VoicePool pool;
    float listenerVolume = 1.0f;
    float groupVolume[2] = {1.0f, 1.0f};
    std::vector<PlayedSound> played;

    // `output` is declared before `pool` and so is initialised first; the pool must read the
    // member, because `out` has been moved from by then.
    explicit State(std::unique_ptr<AudioOutput> out) : output(std::move(out)), pool(output->voiceCount()) {
        played.reserve(256);
    }
};

// At least one voice is requested, even for a zero or negative count.
AudioSystem::AudioSystem(Engine& engine, int voiceCount)
    : engine_(engine), s_(std::make_unique<State>(OpenOutput(engine.config().headless, std::max(1, voiceCount)))) {
    engine_.AddSystem(this);
    g_current = this;
}

AudioSystem::~AudioSystem() {
    // The engine may already be gone or replaced, in which case engine_ must not be touched.
    if (Engine::Exists() && &Engine::Current() == &engine_) engine_.RemoveSystem(this);
    if (g_current == this) g_current = nullptr;
}

AudioSystem* AudioSystem::Current() { return g_current; }

bool AudioSystem::silent() const { return s_->output->silent(); }

int AudioSystem::voiceCount() const { return s_->pool.size(); }

int AudioSystem::busyVoiceCount() const { return s_->pool.busyCount(); }

VoiceInfo AudioSystem::voice(int index) const {
    VoiceInfo info;
    // An index out of range or an idle voice gives a default VoiceInfo with `busy` false.
    if (index < 0 || index >= voiceCount()) return info;
    const Voice& v = s_->pool[index];
    if (!v.busy()) return info;
    const VoiceParams p = s_->output->Params(index);
    info = {true, v.paused, v.oneShot, v.loop, v.clip->name(), p.gain, p.pitch, p.position, v.owner};
    return info;
}

void AudioSystem::SetListenerVolume(float volume) {
    s_->listenerVolume = Clamp01(volume);
    s_->output->SetListenerGain(s_->listenerVolume);
}

float AudioSystem::listenerVolume() const { return s_->listenerVolume; }

void AudioSystem::SetGroupVolume(AudioGroup group, float volume) {
    // The enum value is the array index, so a new AudioGroup also needs a larger groupVolume.
    s_->groupVolume[static_cast<int>(group)] = Clamp01(volume);
    // Applies the change at once instead of at the end of the frame.
    for (int i = 0; i < voiceCount(); ++i)
        if (s_->pool[i].busy()) UpdateVoice(i);
}

float AudioSystem::groupVolume(AudioGroup group) const { return s_->groupVolume[static_cast<int>(group)]; }

const std::vector<PlayedSound>& AudioSystem::played() const { return s_->played; }

void AudioSystem::ClearPlayed() { s_->played.clear(); }

void AudioSystem::EndFrame() {
    // Unscaled time keeps sounds running at normal speed when game time is slowed or stopped.
    s_->output->Advance(Time::unscaledDeltaTime);
    for (int i = 0; i < voiceCount(); ++i) {
        if (!s_->pool[i].busy()) continue;
        // Ended voices are released before any update, which frees them for sounds of the next
        // frame.
        if (s_->output->Ended(i))
            ReleaseVoice(i);
        else
            UpdateVoice(i);
    }
}

void AudioSystem::PlayMain(AudioSource& source) {
    if (!source.clip) return;
    // A player has one main voice: playing again restarts it there instead of layering a second
    // copy.
    int index = s_->pool.FindMain(source.id());
    if (index < 0) index = s_->pool.Acquire();
    // With no voice to be had, the sound is dropped without an error.
    if (index >= 0) StartVoice(index, source, source.clip, false, 1.0f);
}

void AudioSystem::PlayOneShot(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) return;
    const int index = s_->pool.Acquire();
    // The scale has a floor of 0 but no ceiling, so a one-shot can be louder than its player's
    // volume.
    if (index >= 0) StartVoice(index, source, std::move(clip), true, std::max(0.0f, volumeScale));
}

void AudioSystem::StopAll(const AudioSource& source) {
    for (int i = 0; i < voiceCount(); ++i)
        if (s_->pool[i].busy() && s_->pool[i].owner == source.id()) ReleaseVoice(i);
}

void AudioSystem::SetPaused(const AudioSource& source, bool paused) {
    for (int i = 0; i < voiceCount(); ++i) {
        Voice& v = s_->pool[i];
        // Voices already in the wanted state must be skipped: in OpenAL, playing a source that
        // already plays rewinds it to the start.
        if (!v.busy() || v.owner != source.id() || v.paused == paused) continue;
        v.paused = paused;
        s_->output->SetPaused(i, paused);
    }
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    for (int i = 0; i < voiceCount(); ++i) {
        const Voice& v = s_->pool[i];
        if (v.busy() && !v.paused && v.owner == source.id()) return true;
    }
    return false;
}

float AudioSystem::MainPosition(const AudioSource& source) const {
    const int index = s_->pool.FindMain(source.id());
    return index < 0 ? 0.0f : s_->output->Params(index).position;
}

void AudioSystem::StartVoice(int index, const AudioSource& source, std::shared_ptr<const AudioClip> clip,
                             bool oneShot, float volumeScale) {
    // The voice may still be sounding, as when a main sound is restarted.
    if (s_->pool[index].busy()) s_->output->Stop(index);
    const bool loop = !oneShot && source.loop;
    // Recording and starting both use `clip`, so they must come before it is moved into the voice
    // below.
    if (silent()) Record(source, *clip, oneShot, volumeScale);
    s_->output->Start(index, clip, GainOf(source, volumeScale), PitchOf(source), loop);
    Voice v;
    v.clip = std::move(clip);
    v.owner = source.id();
    v.volumeScale = volumeScale;
    v.oneShot = oneShot;
    v.loop = loop;
    s_->pool.Start(index, std::move(v));
}

// A voice follows its player's fields; a voice whose player is gone stops.
void AudioSystem::UpdateVoice(int index) {
    Voice& v = s_->pool[index];
    // Resolving the id each time avoids a dangling pointer to a destroyed player; the cast also
    // gives null for an object of another type.
    const auto* source = dynamic_cast<const AudioSource*>(Object::Resolve(v.owner));
    if (!source) {
        ReleaseVoice(index);
        return;
    }
    // One-shots never loop, even when their player's `loop` is set.
    v.loop = !v.oneShot && source->loop;
    s_->output->SetParams(index, GainOf(*source, v.volumeScale), PitchOf(*source), v.loop);
}

void AudioSystem::ReleaseVoice(int index) {
    s_->output->Stop(index);
    s_->pool.Release(index);
}

float AudioSystem::GainOf(const AudioSource& source, float volumeScale) const {
    // Muting only silences the voice; it keeps its place and goes on playing.
    if (source.mute) return 0.0f;
    // Volume 0.5, scale 1.5 and group 0.4 give 0.3. The listener volume is left out because the
    // output applies it to everything.
    return Clamp01(source.volume) * volumeScale * groupVolume(source.group);
}

void AudioSystem::Record(const AudioSource& source, const AudioClip& clip, bool oneShot, float volumeScale) {
    auto& played = s_->played;
    // Dropping half at once, the oldest 2048 of 4096, avoids shifting the whole vector on every
    // later start.
    if (played.size() >= kMaxPlayed) played.erase(played.begin(), played.begin() + kMaxPlayed / 2);
    // The volume recorded leaves out mute and the group volume, so a muted player still shows its
    // own setting.
    played.push_back({clip.name(), PitchOf(source), Clamp01(source.volume) * volumeScale,
                      !oneShot && source.loop, oneShot, source.group, Time::time});
}

}  // namespace kv
