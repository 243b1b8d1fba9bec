/*
 * Plays voices through OpenAL, one source per voice, on the default device. Start looks up the
 * clip's buffer by serial, uploading it on first use, and attaches it to the voice's source, so
 * voices playing the same clip share one buffer. `attached` mirrors which clip each source holds;
 * it tells Ended that nothing is loaded and shows which sources must let go before a buffer is
 * deleted. Buffers of clips that no longer exist are freed when another clip needs uploading.
 */
#include "platform/audio/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Debug.h"

namespace kv {

struct OpenAlOutput::Device {
    struct Buffer {
        ALuint id = 0;
        // Weak, so the cache does not keep a clip alive; its expiry marks the buffer as free to
        // delete.
        std::weak_ptr<const AudioClip> clip;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<ALuint> sources;
    std::vector<uint64_t> attached;  // serial of the clip on each source, 0 for none
    std::unordered_map<uint64_t, Buffer> buffers;

    ~Device();
    bool Open(int voiceCount);
    void CreateSources(int voiceCount);
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip);
    ALuint Upload(const AudioClip& clip);
    void FreeBuffersOfDeadClips();
    void Detach(size_t voice);
};

// The order matters: OpenAL refuses to delete a buffer still attached to a source, and both need
// the context, which in turn needs the device. Each part is checked because a failed Open leaves
// only some of them set.
OpenAlOutput::Device::~Device() {
    if (!sources.empty()) {
        alSourceStopv(static_cast<ALsizei>(sources.size()), sources.data());
        alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
    }
    for (auto& [serial, buffer] : buffers) alDeleteBuffers(1, &buffer.id);
    if (context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
}

bool OpenAlOutput::Device::Open(int voiceCount) {
    device = alcOpenDevice(nullptr);
    if (!device) return false;
    context = alcCreateContext(device, nullptr);
    // Nothing is cleaned up here on failure; the destructor releases whatever was opened.
    if (!context || !alcMakeContextCurrent(context)) return false;
    CreateSources(voiceCount);
    return !sources.empty();
}

// A device may offer fewer sources than asked for; the pool then has as many voices as it got.
void OpenAlOutput::Device::CreateSources(int voiceCount) {
    // Clears an earlier error, which would otherwise be taken for a failure of the first source.
    alGetError();
    for (int i = 0; i < voiceCount; ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        // The first refusal ends the loop, and the sources made so far are kept.
        if (alGetError() != AL_NO_ERROR) break;
        // Sounds of the game are not placed in space: every voice sits on the listener.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        sources.push_back(source);
    }
    attached.assign(sources.size(), 0);
}

ALuint OpenAlOutput::Device::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    // The serial is never reused, so a hit cannot belong to a different clip, as could happen with
    // a pointer as key.
    if (auto it = buffers.find(clip->serial()); it != buffers.end()) return it->second.id;
    FreeBuffersOfDeadClips();
    const ALuint id = Upload(*clip);
    // A failed upload is not remembered, so the next start of the clip tries again.
    if (id != 0) buffers[clip->serial()] = Buffer{id, clip};
    return id;
}

ALuint OpenAlOutput::Device::Upload(const AudioClip& clip) {
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    const ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // OpenAL wants bytes, not samples or frames: 1000 stereo frames are 2000 samples, or 4000
    // bytes.
    const auto bytes = static_cast<ALsizei>(clip.data().size() * sizeof(int16_t));
    alBufferData(id, format, clip.data().data(), bytes, clip.frequency());
    if (alGetError() == AL_NO_ERROR) return id;
    Debug::Log("Audio clip " + clip.name() + " could not be loaded on the sound device");
    alDeleteBuffers(1, &id);
    return 0;
}

void OpenAlOutput::Device::FreeBuffersOfDeadClips() {
    for (auto it = buffers.begin(); it != buffers.end();) {
        if (!it->second.clip.expired()) {
            ++it;
            continue;
        }
        // A stopped source still holds its buffer, and the delete would fail until it is detached.
        for (size_t v = 0; v < sources.size(); ++v)
            if (attached[v] == it->first) Detach(v);
        alDeleteBuffers(1, &it->second.id);
        it = buffers.erase(it);
    }
}

void OpenAlOutput::Device::Detach(size_t voice) {
    // The stop must come first, since OpenAL does not allow the buffer of a playing or paused
    // source to be changed.
    alSourceStop(sources[voice]);
    alSourcei(sources[voice], AL_BUFFER, 0);
    attached[voice] = 0;
}

std::unique_ptr<OpenAlOutput> OpenAlOutput::Open(int voiceCount) {
    auto device = std::make_unique<Device>();
    // Returning here destroys the half-opened Device, which closes what it had opened.
    if (!device->Open(voiceCount)) return nullptr;
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(std::move(device)));
}

OpenAlOutput::OpenAlOutput(std::unique_ptr<Device> device) : d_(std::move(device)) {}

// Defined where Device is a complete type, as deleting it through the unique_ptr requires.
OpenAlOutput::~OpenAlOutput() = default;

int OpenAlOutput::voiceCount() const { return static_cast<int>(d_->sources.size()); }

void OpenAlOutput::Start(int voice, const std::shared_ptr<const AudioClip>& clip, float gain, float pitch,
                         bool loop) {
    const auto v = static_cast<size_t>(voice);
    // Detaching first also resets `attached`, so if the upload fails below, the voice reads as
    // ended rather than as still playing the old clip.
    d_->Detach(v);
    const ALuint buffer = d_->BufferFor(clip);
    if (buffer == 0) return;
    const ALuint source = d_->sources[v];
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    d_->attached[v] = clip->serial();
    // Set before playing, so the sound does not begin with the gain or pitch of the voice's
    // previous one.
    SetParams(voice, gain, pitch, loop);
    alSourcePlay(source);
}

void OpenAlOutput::Stop(int voice) { d_->Detach(static_cast<size_t>(voice)); }

void OpenAlOutput::SetPaused(int voice, bool paused) {
    const ALuint source = d_->sources[static_cast<size_t>(voice)];
    // alSourcePlay resumes a paused source but rewinds a playing one, so unpause only a voice that
    // is paused.
    if (paused)
        alSourcePause(source);
    else
        alSourcePlay(source);
}

void OpenAlOutput::SetParams(int voice, float gain, float pitch, bool loop) {
    const ALuint source = d_->sources[static_cast<size_t>(voice)];
    alSourcef(source, AL_GAIN, gain);
    alSourcef(source, AL_PITCH, pitch);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

VoiceParams OpenAlOutput::Params(int voice) const {
    const ALuint source = d_->sources[static_cast<size_t>(voice)];
    VoiceParams p;
    alGetSourcef(source, AL_GAIN, &p.gain);
    alGetSourcef(source, AL_PITCH, &p.pitch);
    alGetSourcef(source, AL_SEC_OFFSET, &p.position);
    return p;
}

// A source whose clip failed to load has no buffer and counts as ended at once.
bool OpenAlOutput::Ended(int voice) const {
    const auto v = static_cast<size_t>(voice);
    if (d_->attached[v] == 0) return true;
    // Starts as stopped, so a query that fails counts as ended and the voice is not held for good.
    ALint state = AL_STOPPED;
    alGetSourcei(d_->sources[v], AL_SOURCE_STATE, &state);
    // A paused source has a state of its own and is not taken for an ended one.
    return state == AL_STOPPED;
}

// The listener belongs to the current context, so this one gain scales every source without
// touching their own gains.
void OpenAlOutput::SetListenerGain(float gain) { alListenerf(AL_GAIN, gain); }

}  // namespace kv
