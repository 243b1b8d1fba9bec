#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace kv {

class Animator;

// Plays an animator trigger now and then, at random delays, while the menu shows the object.
class CallAniRandom final : public Component {
    KV_COMPONENT(CallAniRandom)
public:
    Ref<Animator> myAnimator;
    std::string nameTrigger = "TriPlay";
    Vector2 timeRandom{1.0f, 5.0f};

    void Start() override;
    void CallAnimation();

    const MethodTable* Methods() const override;

private:
    bool Shown() const;
    void Schedule();
};

}  // namespace kv
