#include "content/pages/CountingLabel.h"

#include "meta/EffectUpScore.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace kv {

EffectUpScore* CountingLabel::Attach(Text* label) {
    if (!label) return nullptr;
    GameObject* go = label->gameObject();
    if (auto* existing = go->GetComponent<EffectUpScore>()) return existing;
    auto* effect = go->AddComponent<EffectUpScore>();
    effect->myText = label;
    // Recorded here too, for a label whose object is already awake.
    effect->oldColor = label->color;
    effect->oldSize = static_cast<float>(label->fontSize);
    return effect;
}

}  // namespace kv
