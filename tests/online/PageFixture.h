/*
 * Prepares what the score pages expect around them: service links, a canvas, the main-game
 * container and a hero.
 */
#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "run/HeroController.h"
#include "state/Modules.h"
#include "tests/support/FakeScoreServer.h"
#include "tests/online/OnlineFixture.h"

namespace kv::test {

// The score pages over a fake score service, with the main-game container and one hero template.
class PageFixture : public OnlineFixture {
protected:
    void SetUp() override {
        // Must come first, because the base resets Modules to its defaults and would wipe the
        // links and objects set below.
        OnlineFixture::SetUp();
        const std::string base = server_.Base();
        Modules::linkPost = base + "/PostScoreKV.php";
        Modules::linkGet = base + "/GetScoreKV.php";
        Modules::linkGetCountry = base + "/GetScoreCountryKV.php";
        Modules::linkGetDataMultiplayer = base + "/GetDataMultiplayerKV.php";
        canvas_ = GameObject::Create("Canvas");
        Modules::containMainGame = GameObject::Create("ContainMainGame", canvas_->transform());
        // Starts hidden, so a test can tell that going home has shown it.
        Modules::containMainGame->SetActive(false);
        GameObject* hero = GameObject::Create("Hero");
        hero->SetActive(false);
        // Takes the id of the hero in use, so the page finds this template as the current one.
        hero->AddComponent<HeroController>()->idHero = Modules::codeHeroUse;
        Modules::listHeroUse = {hero};
    }

    // The page components sit on this child, which must exist.
    static GameObject* Controller(GameObject* root) { return root->transform()->Find("MainCamera")->gameObject(); }

    FakeScoreServer server_;
    GameObject* canvas_ = nullptr;
};

}  // namespace kv::test
