#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace kv {

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowState();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    if (on)
        if (ToggleGroup* g = group_.get()) g->TurnOffOthers(this);
    const auto handlers = onValueChanged_;  // a handler may add or remove handlers
    for (const auto& handler : handlers) handler(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->Unregister(this);
    group_ = group;
    if (group) group->Register(this);
    if (group && isOn_) group->TurnOffOthers(this);
}

void Toggle::Awake() {
    // A clone keeps its group reference; make the group know the clone.
    if (ToggleGroup* g = group_.get()) g->Register(this);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get()) g->Unregister(this);
}

void Toggle::OnPointerUp(const PointerEvent& e, bool cancelled) {
    Selectable::OnPointerUp(e, cancelled);
    if (cancelled || !IsInteractable()) return;
    const ToggleGroup* g = group_.get();
    if (isOn_ && g && !g->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    ShowState();  // also for a graphic assigned after the toggle was enabled
}

void Toggle::ShowState() {
    Graphic* g = graphic.get();
    if (g && g->enabled() != isOn_) g->SetEnabled(isOn_);
}

}  // namespace kv
