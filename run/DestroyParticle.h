#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace kv {

class AudioClip;

// A one-shot effect: sounds once when created and removes itself when its particles are done.
class DestroyParticle final : public Component {
    KV_COMPONENT(DestroyParticle)
public:
    std::shared_ptr<AudioClip> sound;
    std::vector<std::shared_ptr<AudioClip>> listSound;  // one is drawn at random when not empty
    float timeMore = 0.0f;  // extra seconds before removal; negative keeps the object

    void Start() override;

private:
    const std::shared_ptr<AudioClip>& PickSound() const;
};

}  // namespace kv
