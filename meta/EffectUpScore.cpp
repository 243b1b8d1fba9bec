/*
 * Counts a label up to a score, one equal part per physics step, while its size and colour move
 * out and then back. Awake must run before StartEffect, because it records the resting size and
 * colour from which the steps are worked out; FixedUpdate applies them until Finish sets the exact
 * end state.
 */
#include "meta/EffectUpScore.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/ui/Text.h"

namespace kv {

void EffectUpScore::Awake() {
    timeHalfEffect = timeEffect / 2;
    if (!myText) myText = GetComponent<Text>();
    if (!myText) return;
    oldColor = myText->color;
    oldSize = static_cast<float>(myText->fontSize);
}

void EffectUpScore::StartEffect(float score) {
    scoreNew = score;
    // With the defaults, a score of 100 adds 10 per step, and a size of 20 climbs to 25 in five
    // steps and returns in five.
    stepScore = score / static_cast<float>(timeEffect);
    stepColor = (colorEffect - oldColor) / static_cast<float>(timeHalfEffect);
    stepSize = static_cast<float>(addSizeFont) / static_cast<float>(timeHalfEffect);
    // A start during a running effect begins again from zero and from the resting look.
    scoreRun = 0.0f;
    runTime = 0;
    runUp = true;
    size_ = oldSize;
    if (myText) myText->color = oldColor;
    mesEffect = true;
}

void EffectUpScore::FixedUpdate() {
    if (!mesEffect) return;
    scoreRun += stepScore;
    ShowNumber(scoreRun);
    if (runTime < timeHalfEffect) {
        runTime += 1;
        Pulse(runUp ? 1.0f : -1.0f);
    }
    if (runTime < timeHalfEffect) return;
    if (runUp) {
        runUp = false;
        runTime = 0;
        return;
    }
    Finish();
}

void EffectUpScore::Pulse(float direction) {
    size_ += direction * stepSize;
    ShowSize(size_);
    if (myText) myText->color += direction * stepColor;
}

void EffectUpScore::Finish() {
    mesEffect = false;
    // The running sum can fall short: with timeEffect 11 the two halves make only 10 steps, so the
    // exact score is written here.
    ShowNumber(scoreNew);
    ShowSize(oldSize);
    if (myText) myText->color = oldColor;
}

void EffectUpScore::ShowNumber(float value) {
    if (myText) myText->text = std::to_string(Mathf::RoundToInt(value));
}

void EffectUpScore::ShowSize(float size) {
    if (!myText) return;
    myText->fontSize = Mathf::RoundToInt(size);
    // A fitted label grows only up to its largest size.
    if (myText->bestFit) myText->maxSize = myText->fontSize;
}

const MethodTable* EffectUpScore::Methods() const {
    static const MethodTable t = MethodTable::Of<EffectUpScore>().Add("StartEffect", &EffectUpScore::StartEffect);
    return &t;
}

}  // namespace kv
