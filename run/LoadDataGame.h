#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kv {

class GameObject;

// Loads the saved progress once per entry into play, before anything else reads Modules. The
// preference store must be open (the program opens the data folder at launch).
class LoadDataGame final : public Component {
    KV_COMPONENT(LoadDataGame)
public:
    Ref<GameObject> listResources;

    void Awake() override;
};

}  // namespace kv
