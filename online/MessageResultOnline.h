#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kv {

class Text;

// The box under the online race's result: its one button books the run and goes back to the menu.
class MessageResultOnline final : public Component {
    KV_COMPONENT(MessageResultOnline)
public:
    Ref<Text> textButOkay;

    void ShowMessageBox();
    void UpdateLanguages() { ShowMessageBox(); }
    void ButtonOkayClick();

    const MethodTable* Methods() const override;
};

}  // namespace kv
