#pragma once
#include <functional>
#include <vector>

#include "platform/ui/Selectable.h"
#include "platform/ui/ToggleGroup.h"

namespace kv {

class ToggleGroup;

// An on/off switch: a click flips it, its graphic (a check mark) shows while it is on, and the
// change is reported. Toggles sharing a group are exclusive.
class Toggle final : public Selectable {
    KV_COMPONENT(Toggle)
public:
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    // Calls the handlers when the state changed; turning on turns the rest of the group off.
    void SetIsOn(bool on);
    // Sets the state without calling the handlers or touching the group.
    void SetIsOnWithoutNotify(bool on);
    void AddListener(std::function<void(bool)> handler) { onValueChanged_.push_back(std::move(handler)); }
    void RemoveAllListeners() { onValueChanged_.clear(); }

    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerUp(const PointerEvent& e, bool cancelled) override;
    void Awake() override;
    void OnEnable() override { ShowState(); }
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ShowState();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    std::vector<std::function<void(bool)>> onValueChanged_;
};

}  // namespace kv
