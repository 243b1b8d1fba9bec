#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace kv {

class Text;

// The new-best page, on the high-score root's child "MainCamera": the record counts up while the
// hero walks in; a tap (or the back key) goes on to the mystery boxes or the score page.
class PageHighScore final : public Component {
    KV_COMPONENT(PageHighScore)
public:
    Ref<Text> textHighScore;
    Vector3 pointBeginHero{0.0f}, pointShowHero{0.0f};
    Vector3 angleBeginHero{0.0f};
    float speedMove = 3.0f;  // units per second
    Ref<GameObject> myHero;
    Ref<Text> textTitleHighScore, textTapToContinue;

    void Update() override;

    void CallStart();
    void TapToContinue();

    const MethodTable* Methods() const override;

private:
    void ReplaceHero();
};

}  // namespace kv
