/*
 * Prepares a game scene for account play. For a tournament it creates a TournamentStart object,
 * gives it a status line and a waiting cover for the whole screen, and hands it to the main page
 * and to the shop and score pages under the canvas. That search runs once, so it reaches only
 * pages already built.
 */
#include "content/scenes/GameSceneAccount.h"

#include "content/ui/UiKit.h"
#include "meta/PageShopItems.h"
#include "online/AccountText.h"
#include "online/BackendSession.h"
#include "online/PageAchievement.h"
#include "online/TournamentStart.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/PageMainGame.h"
#include "run/TextLoading.h"
#include "state/AllLanguages.h"

namespace kv {

void GameSceneAccount::Attach(PageMainGame* page, Transform* canvas, bool tournament) {
    // Needed in ordinary games too, so it comes before the tournament test.
    BackendSession::HandToHeroes();
    if (!tournament) return;
    GameObject* object = GameObject::Create("TournamentStart");
    auto* start = object->AddComponent<TournamentStart>();
    start->_isInMenue = false;
    // Without a menu container the status line goes straight on the canvas.
    Transform* menu = page->containUIMenu ? page->containUIMenu->transform() : canvas;
    GameObject* pill = UiKit::Panel("PanelGamesLeft", menu, {0.5f, 1.0f}, {0.0f, -180.0f}, {440.0f, 42.0f},
                                    UiKit::Palette::shadow);
    pill->GetComponent<Image>()->raycastTarget = false;
    start->textStatus = UiKit::Label("TextGamesLeft", pill->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {420.0f, 34.0f}, 22);
    start->textStatus->raycastTarget = false;
    AccountText::Set(start->textStatus.get(), AllLanguages::menuPleaseWait);  // until the count is read
    start->textStatus->color = UiKit::Palette::gold;

    // Covers the screen while a tap waits for the games left, so nothing else starts meanwhile.
    GameObject* wait = UiKit::Root("PanelTournamentWait", canvas);
    wait->AddComponent<Image>()->color = Rgba(0, 0, 0, 120);
    GameObject* waitPill = UiKit::Panel("Pill", wait->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 80.0f},
                                    UiKit::Palette::shadow);
    Text* label = UiKit::Label("TextWait", waitPill->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {280.0f, 60.0f}, 30);
    AccountText::Set(label, AllLanguages::menuPleaseWait);
    auto* loading = wait->AddComponent<TextLoading>();
    loading->textLoading = label;
    // Starts hidden; the spinner field gives TournamentStart the object to show.
    wait->SetActive(false);
    start->spinner = wait;

    page->tournamentStart = object;
    // The true takes in inactive objects, which matters because BuildPageShopItems returns its
    // page switched off; a search of active objects alone would miss it.
    for (PageShopItems* shop : canvas->gameObject()->GetComponentsInChildren<PageShopItems>(true)) {
        shop->_isTournament = true;
        shop->tournamentStart = object;
    }
    for (PageAchievement* score : canvas->gameObject()->GetComponentsInChildren<PageAchievement>(true)) {
        score->_isTournament = true;
        score->tournamentStart = object;
    }
}

}  // namespace kv
