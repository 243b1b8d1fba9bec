#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kv {

class GameObject;

// One row of the room browser's list; a tap asks the browser to join this room.
class ButtonRoom final : public Component {
    KV_COMPONENT(ButtonRoom)
public:
    std::string nameRoom = "Room1";
    Ref<GameObject> networkManagerBox;

    void ClickButton();

    const MethodTable* Methods() const override;
};

}  // namespace kv
