#pragma once

namespace kv {

class Animation;
class HeroController;

// The keyframed clips every hero plays, built once and shared by all heroes (their rigs share
// bone names), and the clip fields of a hero pointed at them.
class HeroClips {
public:
    static void AddTo(Animation* animation);
    static void AssignFields(HeroController* hero);
};

}  // namespace kv
