/*
 * Deactivates its own game object once imageCheck's image has a sprite.
 */
#include "run/AutoDisableMe.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace kv {

void AutoDisableMe::FixedUpdate() {
    if (imageCheck && imageCheck->sprite) gameObject()->SetActive(false);
}

}  // namespace kv
