#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace kv {

class Text;

// A number that counts up to a total over a few physics steps while its colour and size pulse
// out and back.
class EffectUpScore final : public Component {
    KV_COMPONENT(EffectUpScore)
public:
    int timeEffect = 10;
    int runTime = 0;
    int timeHalfEffect = 5;
    Color colorEffect{1.0f, 0.92f, 0.016f, 1.0f};
    int addSizeFont = 5;
    Ref<Text> myText;
    bool mesEffect = false;
    Color oldColor{1.0f};
    float oldSize = 20.0f;
    float stepScore = 0.0f;
    Color stepColor{0.0f};
    float stepSize = 0.0f;
    bool runUp = true;
    float scoreNew = 0.0f;
    float scoreRun = 0.0f;

    void Awake() override;
    void FixedUpdate() override;

    void StartEffect(float score);

    const MethodTable* Methods() const override;

private:
    void Pulse(float direction);
    void Finish();
    void ShowNumber(float value);
    void ShowSize(float size);
    float size_ = 20.0f;
};

}  // namespace kv
