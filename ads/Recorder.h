#pragma once
#include "platform/core/Component.h"
#include "state/RunHooks.h"

namespace kv {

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

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool StartRecord();
    bool StopRecord();
    bool PauseRecord();
    bool ResumeRecord();
    bool TakeThumbnail();
    bool PlayRecord();
    bool ShareRecord();
    void SetThumbnail(const std::shared_ptr<Texture>& texture);

    bool HasVideoToShare() const override { return isAvailableVideo; }

private:
    std::shared_ptr<Texture> thumbnail_;
};

}  // namespace kv
