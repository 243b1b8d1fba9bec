/*
 * Drives the record, stop and upload buttons of the run page through Recorder. statusRecord goes
 * from 0 (idle) to 1 (recording) and then between 1 and 2 (paused); ButtonRecord moves it on only
 * when the recorder's call succeeds. Without a Recorder instance the buttons do nothing.
 */
#include "ads/Recorder.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "run/PageMainGame.h"
#include "state/Modules.h"

namespace kv {
namespace {

void Tint(const Ref<Image>& icon, const Color& color) {
    if (Image* i = icon.get()) i->color = color;
}

}  // namespace

void PageMainGame::ButtonRecord() {
    Recorder* recorder = Recorder::Instance;
    if (!recorder) return;
    // A recording that stopped by itself left the button recording.
    if (statusRecord != 0 && !recorder->IsRecording()) statusRecord = 0;
    // With a stale state cleared above, this same tap starts a new recording instead of trying to
    // pause the old one.
    if (statusRecord == 0 && recorder->StartRecord()) {
        statusRecord = 1;
        Tint(imgRecordIcon, colorRecordStart);
    } else if (statusRecord == 1 && recorder->PauseRecord()) {
        statusRecord = 2;
        Tint(imgRecordIcon, colorRecordStop);
    } else if (statusRecord == 2 && recorder->ResumeRecord()) {
        statusRecord = 1;
        Tint(imgRecordIcon, colorRecordStart);
    }
}

void PageMainGame::ButtonStopRecord() {
    Recorder* recorder = Recorder::Instance;
    if (!recorder) return;
    if (!recorder->IsRecording()) statusRecord = 0;
    // A refused stop leaves the icon's colour as it was.
    if (!recorder->StopRecord()) return;
    statusRecord = 0;
    Tint(imgRecordIcon, colorRecordStop);
}

void PageMainGame::ButtonUploadVideo(GameObject* myButton) {
    Recorder* recorder = Recorder::Instance;
    if (!recorder) return;
    if (!recorder->isAvailableVideo) {
        if (Button* b = myButton ? myButton->GetComponent<Button>() : nullptr) b->interactable = false;
        return;
    }
    if (!recorder->ShareRecord()) return;
    statusRecord = 0;
    Tint(imgRecordIcon, colorRecordStop);
}

}  // namespace kv
