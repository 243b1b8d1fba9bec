/*
 * Runs the loading screen as a chain of delayed calls. CallStart publishes the pools and makes
 * them outlive the scene, CallRun starts the filling, and CheckProgress repeats until the pool is
 * full. It then closes the panel and schedules NextScene.
 */
#include "run/LoadController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Image.h"
#include "run/NamedCall.h"
#include "run/PoolFiller.h"
#include "state/Modules.h"

namespace kv {
namespace {
constexpr float kCheckInterval = 0.02f;
constexpr float kCloseTransition = 1.2f;

PoolFiller* FillerOf(const Ref<GameObject>& pool) {
    return pool ? pool->GetComponent<PoolFiller>() : nullptr;
}
}  // namespace

void LoadController::CallStart() {
    Modules::poolTerrains = poolTerrains;
    Modules::poolOthers = poolOthers;
    // The pools outlive this scene: the track of the game scene is taken from them.
    for (const auto* pool : {&poolTerrains, &poolOthers})
        if (*pool && !(*pool)->transform()->parent()) DontDestroyOnLoad(pool->get());
    Invoke("CallRun", 1.0f);
}

void LoadController::CallRun() {
    if (PoolFiller* filler = FillerOf(poolTerrains)) filler->CallStart();
    Invoke("CheckProgress", kCheckInterval);
}

float LoadController::Progress() const {
    const PoolFiller* filler = FillerOf(poolTerrains);
    // Without a filler the result is 1, so the first check goes straight on to the closing step
    // instead of waiting for ever.
    return filler ? Mathf::Clamp01(filler->GetPercent()) : 1.0f;
}

void LoadController::CheckProgress() {
    const float p = Progress();
    if (imgProgress) {
        imgProgress->fillAmount = p;
        imgProgress->color = glm::mix(colorStart, colorEnd, p);
    }
    // Each check books the next one, so just one is pending at a time.
    if (p < 1.0f) {
        Invoke("CheckProgress", kCheckInterval);
        return;
    }
    if (effectPanel) {
        effectPanel->SetActive(true);
        NamedCall::On(effectPanel.get(), "CallClose");
    }
    // Leaves time for the closing panel, and is booked even when there is no panel, since the
    // scene change depends on it.
    Invoke("NextScene", kCloseTransition);
}

void LoadController::NextScene() {
    // Drops calls still pending before the scene is replaced.
    CancelInvoke();
    SceneManager::LoadScene(nameSceneLoad);
}

const MethodTable* LoadController::Methods() const {
    // The names given to Invoke above are entries here; renaming a method means changing both
    // strings.
    static const MethodTable t = MethodTable::Of<LoadController>()
                                     .Add("CallStart", &LoadController::CallStart)
                                     .Add("CallRun", &LoadController::CallRun)
                                     .Add("CheckProgress", &LoadController::CheckProgress)
                                     .Add("NextScene", &LoadController::NextScene);
    return &t;
}

}  // namespace kv
