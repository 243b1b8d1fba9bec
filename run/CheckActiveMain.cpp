/*
 * Switches the track pool on and off together with this component, and does nothing when there is
 * no pool.
 */
#include "run/CheckActiveMain.h"

#include "platform/core/GameObject.h"
#include "state/Modules.h"

namespace kv {

void CheckActiveMain::OnEnable() {
    if (Modules::poolTerrains) Modules::poolTerrains->SetActive(true);
}

void CheckActiveMain::OnDisable() {
    if (Modules::poolTerrains) Modules::poolTerrains->SetActive(false);
}

}  // namespace kv
