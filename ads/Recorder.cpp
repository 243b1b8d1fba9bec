#include "ads/Recorder.h"

#include "platform/video/GameplayRecorder.h"

namespace kv {

void Recorder::Awake() {
    Instance = this;
    RecorderHook::instance = this;
}

void Recorder::Start() {
    Ref<Recorder> self(this);
    GameplayRecorder::OnReady([self](bool enabled) {
        if (self) self->isEnable = enabled;
    });
    GameplayRecorder::OnUploaded([self](const std::string&) {
        if (self) self->isAvailableVideo = false;
    });
}

void Recorder::OnDestroy() {
    if (Instance != this) return;
    Instance = nullptr;
    RecorderHook::instance = nullptr;
    GameplayRecorder::OnReady(nullptr);
    GameplayRecorder::OnUploaded(nullptr);
}

bool Recorder::StartRecord() {
    if (!isEnable || !GameplayRecorder::Start()) return false;
    isAvailableVideo = true;
    return true;
}

bool Recorder::StopRecord() { return isEnable && GameplayRecorder::IsRecording() && GameplayRecorder::Stop(); }

bool Recorder::PauseRecord() {
    return isEnable && GameplayRecorder::IsRecording() && !GameplayRecorder::IsPaused() && GameplayRecorder::Pause();
}

bool Recorder::ResumeRecord() { return isEnable && GameplayRecorder::IsPaused() && GameplayRecorder::Resume(); }

// The recorder keeps the first frame of every recording; there is nothing further to ask for.
bool Recorder::TakeThumbnail() { return isEnable && GameplayRecorder::Last() != nullptr; }

bool Recorder::PlayRecord() { return isEnable && GameplayRecorder::Play(); }

bool Recorder::ShareRecord() { return isEnable && GameplayRecorder::Share(); }

void Recorder::SetThumbnail(const std::shared_ptr<Texture>& texture) {
    if (isEnable) thumbnail_ = texture;
}

}  // namespace kv
