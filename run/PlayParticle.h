#pragma once
#include <memory>

#include "platform/core/Component.h"

namespace kv {

class AudioClip;

// A pooled pick-up effect: its children carry the particle effects, one sound goes with them.
class PlayParticle final : public Component {
    KV_COMPONENT(PlayParticle)
public:
    std::shared_ptr<AudioClip> audioPlay;

    // Busy while the first child's effect still plays, so the pool skips it.
    bool IsPlay() const;
    void Play(bool isCoins);
};

}  // namespace kv
