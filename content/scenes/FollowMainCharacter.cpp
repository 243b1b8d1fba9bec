/*
 * Copies the hero's position onto this object, which stays put while there is no hero.
 */
#include "content/scenes/FollowMainCharacter.h"

#include "platform/core/GameObject.h"
#include "state/Modules.h"

namespace kv {

void FollowMainCharacter::LateUpdate() {
    if (const GameObject* hero = Modules::mainCharacter.get()) transform()->SetPosition(hero->transform()->position());
}

}  // namespace kv
