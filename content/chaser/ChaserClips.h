#pragma once
#include <memory>

#include "platform/anim/AnimationClip.h"

namespace kv {

// The keyed clips of the police chaser and of the police car's light bar. Tracks are paths below
// the model roots that ChaserModels builds.
class ChaserClips {
public:
    static constexpr const char* kRun = "PoliceRun";
    static constexpr const char* kJump = "PoliceJump";
    static constexpr const char* kFall = "PoliceFall";
    static constexpr const char* kStan = "PoliceStan";
    static constexpr const char* kAttack = "PoliceAttack";
    static constexpr const char* kIdle = "PoliceIdle";
    static constexpr const char* kLights = "PoliceCarLights";

    static std::shared_ptr<AnimationClip> Run();
    static std::shared_ptr<AnimationClip> Jump();
    static std::shared_ptr<AnimationClip> Fall();
    static std::shared_ptr<AnimationClip> Stan();
    static std::shared_ptr<AnimationClip> Attack();
    static std::shared_ptr<AnimationClip> Idle();
    static std::shared_ptr<AnimationClip> Lights();
};

}  // namespace kv
