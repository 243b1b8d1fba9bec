#pragma once
#include "platform/core/Component.h"

namespace kv {

// Called by a dialog's animations: hide the dialog when it has closed, sound when it opens.
class DeactiveMessageBox final : public Component {
    KV_COMPONENT(DeactiveMessageBox)
public:
    void DeactiveBox();
    void PlayAudioShow();

    const MethodTable* Methods() const override;
};

}  // namespace kv
