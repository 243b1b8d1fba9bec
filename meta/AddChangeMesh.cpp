#include "meta/AddChangeMesh.h"

#include "platform/core/GameObject.h"

namespace kv {

void AddChangeMesh::Awake() {
    if (!objectCheck) return;
    // Models are kept as hidden templates; the copy is shown.
    Instantiate(objectCheck.get(), transform())->SetActive(true);
}

}  // namespace kv
