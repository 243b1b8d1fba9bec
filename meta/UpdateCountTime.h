#pragma once
#include "platform/core/Component.h"

namespace kv {

class GameObject;
class Text;

// The number of the resume countdown. Each step counts one down; the last one gives the game its
// time back, hides the countdown box and removes this effect. Steps follow the wall clock since
// the game's time is stopped while it counts.
class UpdateCountTime final : public Component {
    KV_COMPONENT(UpdateCountTime)
public:
    Ref<GameObject> parentMe;
    int timeBegin = 3;
    Ref<Text> myText;
    float stepSeconds = 1.0f;

    void Start() override;
    void Update() override;
    void UpdateValueCount();

    const MethodTable* Methods() const override;

private:
    void ShowValue();
    float sinceStep_ = 0.0f;
    bool done_ = false;
};

}  // namespace kv
