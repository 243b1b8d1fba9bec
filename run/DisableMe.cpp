/*
 * Exposes one method by name, so that a caller holding only the string can deactivate the object.
 */
#include "run/DisableMe.h"

#include "platform/core/GameObject.h"

namespace kv {

void DisableMe::DisableObjects() { gameObject()->SetActive(false); }

const MethodTable* DisableMe::Methods() const {
    static const MethodTable t = MethodTable::Of<DisableMe>().Add("DisableObjects", &DisableMe::DisableObjects);
    return &t;
}

}  // namespace kv
