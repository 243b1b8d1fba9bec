#pragma once
#include "platform/ads/AdTypes.h"
#include "platform/core/Component.h"

namespace kv {

class Text;

// One full-screen promotion on show. It counts down on the wall clock (the game may be paused
// under it), ends as watched when the count reaches zero and as skipped when closed earlier.
class PromotionPanel final : public Component {
    KV_COMPONENT(PromotionPanel)
public:
    AdFormat format = AdFormat::Interstitial;
    float secondsLeft = 3.0f;
    Ref<Text> countdown;
    AdShowDone onFinish;

    void Start() override;
    void Update() override;
    // A panel taken down with its scene ends as skipped, so the unit is loaded again.
    void OnDestroy() override;
    void ButtonCloseClick();

    // Seconds shown on the countdown: whole seconds, rounded up.
    static int ShownSeconds(float secondsLeft);

    const MethodTable* Methods() const override;

private:
    void ShowCountdown();
    void Finish(AdFinish finish);
    bool finished_ = false;
};

}  // namespace kv
