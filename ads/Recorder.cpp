/*
 * Connects the scene to the platform's GameplayRecorder. Awake publishes the component, Start
 * registers three callbacks, and OnDestroy withdraws both. The callbacks and StartRecord maintain
 * two flags: isEnable opens the operations, and isAvailableVideo answers whether there is
 * something to share.
 */
#include "ads/Recorder.h"

#include "platform/core/GameObject.h"
#include "platform/core/MethodTable.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/video/GameplayRecorder.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace kv {

// The latest component to wake takes over both pointers.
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
    GameplayRecorder::OnFailed([self](const std::string&) {
        if (self) self->ShowStopped();
    });
}

void Recorder::ShowStopped() {
    // Done before the panel test, so the icon returns to idle even in a scene without a notice
    // panel.
    if (Image* icon = recordIcon.get()) icon->color = idleTint;
    if (!panelNotice) return;
    const int i = Modules::indexLanguage;
    if (Text* t = textNotice.get(); t && i >= 0 && i < static_cast<int>(AllLanguages::videoStopped.size()))
        t->text = AllLanguages::videoStopped[i];
    panelNotice->SetActive(true);
    // Without the cancel, a second stop 2 s after the first would lose its notice after 1 s of the
    // default 3, hidden by the first timer.
    CancelInvoke("HideNotice");
    Invoke("HideNotice", timeNotice);
}

void Recorder::HideNotice() {
    if (panelNotice) panelNotice->SetActive(false);
}

bool Recorder::IsRecording() const { return GameplayRecorder::IsRecording(); }

// ShowStopped passes this same name to Invoke, so the two texts must stay alike.
const MethodTable* Recorder::Methods() const {
    static const MethodTable t = MethodTable::Of<Recorder>().Add("HideNotice", &Recorder::HideNotice);
    return &t;
}

void Recorder::OnDestroy() {
    // A replaced component must not clear the pointers and callbacks of its successor.
    if (Instance != this) return;
    Instance = nullptr;
    RecorderHook::instance = nullptr;
    GameplayRecorder::OnReady(nullptr);
    GameplayRecorder::OnUploaded(nullptr);
    GameplayRecorder::OnFailed(nullptr);
}

bool Recorder::StartRecord() {
    if (!isEnable || !GameplayRecorder::Start()) return false;
    // Set as soon as recording starts, not when it stops; an upload clears it.
    isAvailableVideo = true;
    return true;
}

bool Recorder::StopRecord() { return isEnable && GameplayRecorder::IsRecording() && GameplayRecorder::Stop(); }

bool Recorder::PauseRecord() {
    // IsRecording is also true while paused, hence the separate test.
    return isEnable && GameplayRecorder::IsRecording() && !GameplayRecorder::IsPaused() && GameplayRecorder::Pause();
}

bool Recorder::ResumeRecord() { return isEnable && GameplayRecorder::IsPaused() && GameplayRecorder::Resume(); }

// The recorder keeps the first frame of every recording; there is nothing further to ask for.
bool Recorder::TakeThumbnail() { return isEnable && GameplayRecorder::Last() != nullptr; }

bool Recorder::PlayRecord() { return isEnable && GameplayRecorder::Play(); }

bool Recorder::ShareRecord() { return isEnable && GameplayRecorder::Share(); }

// The recorder makes its thumbnail from the recording's first frame and takes no picture from the
// game, so there is nothing to hand over.
void Recorder::SetThumbnail(const std::shared_ptr<Texture>&) {}

}  // namespace kv
