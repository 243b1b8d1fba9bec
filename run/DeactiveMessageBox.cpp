/*
 * Offers two methods by name, so that a caller holding only a string can run them.
 */
#include "run/DeactiveMessageBox.h"

#include "platform/core/GameObject.h"
#include "state/Modules.h"

namespace kv {

void DeactiveMessageBox::DeactiveBox() { gameObject()->SetActive(false); }

void DeactiveMessageBox::PlayAudioShow() { Modules::PlayAudioClipFree(Modules::audioShowMessage, false); }

const MethodTable* DeactiveMessageBox::Methods() const {
    // Built on the first call and shared by every instance; renaming a string breaks callers that
    // use it.
    static const MethodTable t = MethodTable::Of<DeactiveMessageBox>()
                                     .Add("DeactiveBox", &DeactiveMessageBox::DeactiveBox)
                                     .Add("PlayAudioShow", &DeactiveMessageBox::PlayAudioShow);
    return &t;
}

}  // namespace kv
