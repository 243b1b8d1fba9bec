#pragma once
#include "platform/core/Component.h"

namespace kv {

class Text;

// Asks for a rating and opens the game's store page.
class MessageRate final : public Component {
    KV_COMPONENT(MessageRate)
public:
    Ref<Text> textTitle, textNote, textButton;

    void StartShowMessage();
    void ButtonRateClick();
    void ButtonCloseClick();

    const MethodTable* Methods() const override;
};

}  // namespace kv
