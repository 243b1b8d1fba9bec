#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "state/RunHooks.h"

namespace kv {

class GameObject;
class Image;
class Text;
class Texture;

// The game's side of the gameplay recorder: every caller goes through Instance and does nothing
// when it is missing; every operation does nothing and answers false until the recorder has said
// that recording works here.
class Recorder final : public Component, public RecorderHook {
    KV_COMPONENT(Recorder)
public:
    static inline Recorder* Instance = nullptr;

    bool isEnable = false;
    bool isAvailableVideo = false;
    // Told once when a recording stops by itself (disk full, folder gone), then hidden.
    Ref<GameObject> panelNotice;
    Ref<Text> textNotice;
    float timeNotice = 3.0f;
    // The record button's icon, back to its idle tint when the recording stopped by itself.
    Ref<Image> recordIcon;
    Color idleTint{1.0f};

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Recording or paused now; false once a recording stopped by itself.
    bool IsRecording() const;
    bool StartRecord();
    bool StopRecord();
    bool PauseRecord();
    bool ResumeRecord();
    bool TakeThumbnail();
    bool PlayRecord();
    bool ShareRecord();
    void SetThumbnail(const std::shared_ptr<Texture>& texture);

    bool HasVideoToShare() const override { return isAvailableVideo; }
    void HideNotice();
    const MethodTable* Methods() const override;

private:
    void ShowStopped();
};

}  // namespace kv
