/*
 * Holds the toggles that exclude one another. A Toggle registers itself here and calls
 * TurnOffOthers when it is switched on; entries that have gone null are swept out on Register and
 * Unregister and skipped elsewhere.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace kv {

void ToggleGroup::Register(Toggle* toggle) {
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    const bool known = std::any_of(toggles_.begin(), toggles_.end(), [toggle](const Ref<Toggle>& t) { return t.get() == toggle; });
    if (!known) toggles_.emplace_back(toggle);
}

void ToggleGroup::Unregister(const Toggle* toggle) {
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

void ToggleGroup::TurnOffOthers(const Toggle* on) {
    const auto toggles = toggles_;  // a handler may regroup toggles
    // SetIsOn(false) does not itself call TurnOffOthers, so switching the others off starts no
    // second round.
    for (const Ref<Toggle>& t : toggles)
        if (Toggle* other = t.get(); other && other != on) other->SetIsOn(false);
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (const Ref<Toggle>& t : toggles_)
        if (Toggle* toggle = t.get(); toggle && toggle->isOn()) return toggle;
    return nullptr;
}

}  // namespace kv
