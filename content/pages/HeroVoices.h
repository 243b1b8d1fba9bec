#pragma once
#include <memory>
#include <vector>

namespace kv {

class AudioClip;

// The short motif each hero plays when previewed on the hero page, in catalogue order: each hero
// has its own instrument and tune (a skater's pluck, a dancer's bells, a robot's bleeps...).
class HeroVoices {
public:
    static constexpr int kCount = 7;
    // Made on first use and shared.
    static const std::vector<std::shared_ptr<AudioClip>>& All();
};

}  // namespace kv
