#pragma once
#include <memory>
#include <utility>

#include "platform/core/Ref.h"

namespace kv {

class GameObject;
class Sprite;

// One kind of mission token: the picture the dialog and the in-run panel show, and the model a
// mission pickup wears while a mission of this kind is active.
struct ListMissionsClass {
    std::shared_ptr<Sprite> icon;
    Ref<GameObject> model;

    ListMissionsClass() = default;
    ListMissionsClass(std::shared_ptr<Sprite> newIcon, Ref<GameObject> newModel)
        : icon(std::move(newIcon)), model(std::move(newModel)) {}
};

}  // namespace kv
