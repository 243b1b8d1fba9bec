#pragma once
#include <string>
#include <utility>

#include "platform/core/Ref.h"

namespace kv {

class GameObject;

// One character a challenge word can hold and the model a challenge pickup wears for it.
struct ListChallengeClass {
    std::string value;
    Ref<GameObject> model;

    ListChallengeClass() = default;
    ListChallengeClass(std::string newValue, Ref<GameObject> newModel)
        : value(std::move(newValue)), model(std::move(newModel)) {}
};

}  // namespace kv
