/*
 * Prepares the static game state on waking: normal time scale, launch count, language tables, then
 * the save.
 */
#include "run/LoadDataGame.h"

#include "platform/core/ContentPath.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"
#include "state/StartupLoad.h"

namespace kv {

void LoadDataGame::Awake() {
    Time::timeScale = 1.0f;
    StartupLoad::CountLaunch();
    // Language detection needs the short codes of the tables.
    if (AllLanguages::listLangShort.empty()) {
        const std::string error = AllLanguages::Load(ContentPath("lang"));
        // A failed table load is logged only; the saved progress is still read afterwards.
        if (!error.empty()) Debug::Log("Language tables not loaded: " + error);
    }
    Modules::LoadDataSave();
    Modules::listResources = listResources;
}

}  // namespace kv
