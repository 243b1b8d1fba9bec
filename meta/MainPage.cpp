/*
 * Searches the scene's root objects in order and returns the first page controller found, or null
 * without an engine or a page.
 */
#include "meta/MainPage.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "run/PageMainGame.h"

namespace kv {

PageMainGame* MainPage::Find() {
    if (!Engine::Exists()) return nullptr;
    for (GameObject* root : Engine::Current().Roots())
        if (PageMainGame* page = root->GetComponentInChildren<PageMainGame>(true)) return page;
    return nullptr;
}

}  // namespace kv
