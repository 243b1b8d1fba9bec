/*
 * Copies the scene's icons, sounds and fonts into the static tables the rest of the game reads,
 * then sets the wait label and the frame rate target.
 */
#include "run/ListResourcesGame.h"

#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace kv {

void ListResourcesGame::Start() {
    Modules::listIconItem = listIconItem;
    Modules::listIconBonus = listIconBonus;
    Modules::iconHeadStart = iconHeadStart;
    Modules::iconScoreBooster = iconScoreBooster;
    Modules::iconAvatarNull = iconAvatarNull;
    Modules::audioSource = audioSource;
// One assignment per clip: a name added to KV_RESOURCE_CLIPS needs a Modules member of the same
// name.
#define KV_RESOURCE_CLIP_HANDOVER(name) Modules::name = name;
    KV_RESOURCE_CLIPS(KV_RESOURCE_CLIP_HANDOVER)
#undef KV_RESOURCE_CLIP_HANDOVER
    AllLanguages::listIconLang = listIconLang;
    AllLanguages::listFontLangA = listFontLangA;
    AllLanguages::listFontLangB = listFontLangB;
    if (textWaitAMoment) {
        // A negative language index turns into a huge value here, so the size tests reject it too.
        const auto index = static_cast<size_t>(Modules::indexLanguage);
        if (index < listFontLangB.size()) textWaitAMoment->font = listFontLangB[index];
        if (index < AllLanguages::menuWaitMoment.size()) textWaitAMoment->text = AllLanguages::menuWaitMoment[index];
    }
    Time::targetFrameRate = 60;
}

}  // namespace kv
