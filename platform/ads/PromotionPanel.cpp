/*
 * Counts the panel's seconds down each frame and reports one result through onFinish, either from
 * Finish or from OnDestroy. Both set finished_ first and move the callback out of the member, so
 * an OnDestroy that follows Finish's own Destroy, or a second close click, reports nothing more.
 */
#include "platform/ads/PromotionPanel.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace kv {

void PromotionPanel::Start() { ShowCountdown(); }

void PromotionPanel::Update() {
    if (finished_) return;
    secondsLeft -= Time::unscaledDeltaTime;
    if (secondsLeft <= 0.0f) {
        Finish(AdFinish::Completed);
        return;
    }
    ShowCountdown();
}

void PromotionPanel::OnDestroy() {
    if (finished_) return;
    finished_ = true;
    AdShowDone done = std::move(onFinish);
    if (done) done(AdFinish::Skipped);
}

void PromotionPanel::ButtonCloseClick() { Finish(secondsLeft <= 0.0f ? AdFinish::Completed : AdFinish::Skipped); }

// Rounding up keeps 0 off the screen until the time is really over: 2.1 shows 3, 0.2 shows 1.
int PromotionPanel::ShownSeconds(float left) { return left <= 0.0f ? 0 : static_cast<int>(std::ceil(left)); }

void PromotionPanel::ShowCountdown() {
    if (countdown) countdown->text = std::to_string(ShownSeconds(secondsLeft));
}

void PromotionPanel::Finish(AdFinish finish) {
    if (finished_) return;
    finished_ = true;
    // The callback may open dialogs or show the next promotion; the panel is gone by then.
    AdShowDone done = std::move(onFinish);
    Destroy(gameObject());
    if (done) done(finish);
}

const MethodTable* PromotionPanel::Methods() const {
    static const MethodTable t =
        MethodTable::Of<PromotionPanel>().Add("ButtonCloseClick", &PromotionPanel::ButtonCloseClick);
    return &t;
}

}  // namespace kv
