#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kv {

class Button;
class Text;

// The waiting room of a named room: who is in it, and for the room's creator kick and start.
class MessageRoom final : public Component {
    KV_COMPONENT(MessageRoom)
public:
    Ref<Text> textTitleMessage, nameCompetitor;
    Ref<Button> butKick, butStart;

    void CallStart();
    void ResetDefault();
    void UpdateStatus();
    void ButtonKick();
    void ButtonStart();
    void ButtonClose();

    const MethodTable* Methods() const override;
};

}  // namespace kv
