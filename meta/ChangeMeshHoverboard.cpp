/*
 * Copies the look of the board in use onto the parent's renderer each time the object is enabled,
 * so a board chosen meanwhile shows up at the next activation.
 */
#include "meta/ChangeMeshHoverboard.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "state/Modules.h"

namespace kv {

void ChangeMeshHoverboard::OnEnable() {
    Transform* parent = transform()->parent();
    MeshRenderer* renderer = parent ? parent->gameObject()->GetComponent<MeshRenderer>() : nullptr;
    if (!renderer) return;
    for (const SetupMeshHoverboard& record : listHoverboard) {
        // The first record with a matching id wins; later duplicates are never reached.
        if (record.id != Modules::codeSkisUse) continue;
        renderer->mesh = record.mesh;
        renderer->material = record.material;
        return;
    }
}

}  // namespace kv
