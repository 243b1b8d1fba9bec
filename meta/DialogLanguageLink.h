#pragma once
#include "platform/core/Component.h"

namespace kv {

// On a dialog whose controller lives elsewhere (the missions and challenge controllers keep their
// fetch running on the main camera while their dialogs are closed): the main page asks the dialog
// to update its language, and this hands the call on.
class DialogLanguageLink final : public Component {
    KV_COMPONENT(DialogLanguageLink)
public:
    Ref<Component> controller;

    void UpdateLanguage();

    const MethodTable* Methods() const override;
};

}  // namespace kv
