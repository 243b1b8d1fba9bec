#include "run/RunEffectPanel.h"

#include "platform/core/GameObject.h"
#include "run/NamedCall.h"

namespace kv {

void RunEffectPanel::Awake() {
    if (!startOpen) return;
    NamedCall::Trigger(gameObject(), "TriOpen");
    Invoke("HidePanel", timeRun);
}

void RunEffectPanel::CallClose() { NamedCall::Trigger(gameObject(), "TriClose"); }

// Hidden rather than destroyed: the loader shows the same panel again for its closing transition.
void RunEffectPanel::HidePanel() { gameObject()->SetActive(false); }

const MethodTable* RunEffectPanel::Methods() const {
    static const MethodTable t = MethodTable::Of<RunEffectPanel>()
                                     .Add("CallClose", &RunEffectPanel::CallClose)
                                     .Add("HidePanel", &RunEffectPanel::HidePanel);
    return &t;
}

}  // namespace kv
