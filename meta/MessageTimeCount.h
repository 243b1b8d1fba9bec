#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace kv {

class GameObject;
class Text;

// The resume countdown box: shows "start in" and a counting number made from its template.
class MessageTimeCount final : public Component {
    KV_COMPONENT(MessageTimeCount)
public:
    Ref<GameObject> effectTimeShow;
    Vector3 pointShow{0.0f, -35.0f, 0.0f};
    int numberBegin = 3;
    Ref<Text> textStartIn;

    void StartCount();

    const MethodTable* Methods() const override;
};

}  // namespace kv
