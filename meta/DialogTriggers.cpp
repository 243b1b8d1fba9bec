/*
 * Shows and hides boxes by way of animator triggers, and plays the shared button sound.
 */
#include "meta/DialogTriggers.h"

#include <string>

#include "platform/core/GameObject.h"
#include "state/Modules.h"

namespace kv {

void DialogTriggers::Open(GameObject* box) {
    if (!box) return;
    // The box is activated first, so that it is active when the trigger arrives.
    box->SetActive(true);
    box->TrySendMessage("SetTrigger", std::string("TriOpen"));
}

void DialogTriggers::Close(GameObject* box) {
    // A box that is not visible gets no closing trigger.
    if (!box || !box->activeInHierarchy()) return;
    if (!box->TrySendMessage("SetTrigger", std::string("TriClose"))) box->SetActive(false);
}

void DialogTriggers::ButtonSound() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

}  // namespace kv
