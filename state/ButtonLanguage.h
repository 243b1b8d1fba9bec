#pragma once
#include "platform/core/Component.h"

namespace kv {

// One row of the language list: a click tells the list dialog which language was chosen.
class ButtonLanguage final : public Component {
    KV_COMPONENT(ButtonLanguage)
public:
    int indexLang = 0;
    Ref<GameObject> listLanguageBox;

    void ClickButton();

    const MethodTable* Methods() const override;
};

}  // namespace kv
