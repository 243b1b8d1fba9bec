/*
 * Enables or disables a share-video button from the recorder's answer; without a recorder or an
 * object, nothing changes.
 */
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "state/Modules.h"
#include "state/RunHooks.h"

namespace kv {

void Modules::SetStatusButShareVideo(GameObject* objButton) {
    if (!RecorderHook::instance || !objButton) return;
    if (auto* button = objButton->GetComponent<Button>()) button->interactable = RecorderHook::instance->HasVideoToShare();
}

}  // namespace kv
