#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace kv {

class Toggle;

// Keeps at most one of its toggles on (tabs, exclusive choices). With allowSwitchOff a press on
// the toggle that is on turns it off; without it one toggle always stays on once any is.
class ToggleGroup final : public Component {
    KV_COMPONENT(ToggleGroup)
public:
    bool allowSwitchOff = false;

    void Register(Toggle* toggle);
    void Unregister(const Toggle* toggle);
    // Turns off every other toggle of the group (their handlers are told).
    void TurnOffOthers(const Toggle* on);
    // The first toggle that is on, or null.
    Toggle* ActiveToggle() const;

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace kv
