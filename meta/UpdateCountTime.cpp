/*
 * Counts down in real time and at zero restores the normal time scale, hides parentMe and destroys
 * its own object.
 */
#include "meta/UpdateCountTime.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace kv {

void UpdateCountTime::Start() { ShowValue(); }

void UpdateCountTime::Update() {
    // Unscaled, so the count runs even while timeScale is 0.
    sinceStep_ += Time::unscaledDeltaTime;
    // Catches up after a long frame: 2.5 s with a step of 1 s takes two steps and keeps 0.5.
    while (!done_ && sinceStep_ >= stepSeconds) {
        sinceStep_ -= stepSeconds;
        UpdateValueCount();
    }
}

void UpdateCountTime::UpdateValueCount() {
    if (done_) return;
    timeBegin -= 1;
    ShowValue();
    if (timeBegin > 0) return;
    done_ = true;
    Time::timeScale = 1.0f;
    if (parentMe) parentMe->SetActive(false);
    Destroy(gameObject());
}

void UpdateCountTime::ShowValue() {
    if (myText) myText->text = std::to_string(timeBegin);
}

const MethodTable* UpdateCountTime::Methods() const {
    static const MethodTable t =
        MethodTable::Of<UpdateCountTime>().Add("UpdateValueCount", &UpdateCountTime::UpdateValueCount);
    return &t;
}

}  // namespace kv
