/*
 * Checks on each physics step whether the mesh should show and switches it only on a change; a
 * missing bone counts as nothing worn.
 */
#include "run/CheckUseSkis.h"

#include "platform/core/GameObject.h"
#include "state/Modules.h"

namespace kv {

void CheckUseSkis::FixedUpdate() {
    GameObject* mesh = meshShowSkis.get();
    if (!mesh) return;
    const bool nothingWorn = !boneControllSkis || boneControllSkis->transform()->childCount() == 0;
    const bool shown = nothingWorn && Modules::totalSkis > 0;
    if (mesh->activeSelf() != shown) mesh->SetActive(shown);
}

}  // namespace kv
