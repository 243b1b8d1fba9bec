/*
 * Hides the tournament panel when the scene starts and loads another scene on request. Methods
 * binds both actions to names.
 */
#include "run/UIManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

namespace kv {

void UIManager::Start() { Tournament(); }

// Hides the panel, despite its name; an unset panel is ignored, so a scene may leave it out.
void UIManager::Tournament() {
    if (TournamentPannel) TournamentPannel->SetActive(false);
}

void UIManager::ImproveYourGameplay() { SceneManager::LoadScene(sceneIndex); }

const MethodTable* UIManager::Methods() const {
    static const MethodTable t = MethodTable::Of<UIManager>()
                                     .Add("Tournament", &UIManager::Tournament)
                                     .Add("ImproveYourGameplay", &UIManager::ImproveYourGameplay);
    return &t;
}

}  // namespace kv
