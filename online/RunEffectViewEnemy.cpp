/*
 * Runs the end-of-race effect in the opponent panel, from the reset before a race to the result
 * screen. ResetView clears the panel and re-arms it, StartView counts the result and starts the
 * effect, and HideEffect, called by a timer, opens the result screen. StartView leaves the
 * outcome, title and coins in mesWin, stringTitle and bonusCoins, which HideEffect reads after the
 * delay. statusRun lets one StartView through per reset.
 */
#include "online/RunEffectViewEnemy.h"

#include "meta/ColorBGWinLose.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/HeroController.h"
#include "run/NamedCall.h"
#include "run/PageMainGame.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace kv {
namespace {

PageMainGame* EnemyViewMainPage() {
    Camera* main = Camera::main();
    return main ? main->gameObject()->GetComponent<PageMainGame>() : nullptr;
}

void ShowEnemyPart(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

// An index past the table, or a negative one that the cast turns huge, falls back to the first
// entry; an empty table gives an empty string.
std::string Localized(const std::vector<std::string>& table) {
    const auto index = static_cast<size_t>(Modules::indexLanguage);
    return index < table.size() ? table[index] : (table.empty() ? std::string() : table.front());
}

}  // namespace

// bonusWin counts the milestones already paid and picks the entry that sums up what is still owed.
// At 10 wins with none paid that is 6000 coins, the 1000 for 3 wins plus 5000; with one paid it is
// 5000. The highest threshold is tested first, because 30 wins also pass the tests for 10 and 3.
RunEffectViewEnemy::Milestone RunEffectViewEnemy::MilestoneFor(int totalWin, int bonusWin) {
    // Each milestone pays once; one skipped is paid with the next.
    if (totalWin >= 30) {
        static constexpr int kThirty[] = {16000, 15000, 10000};
        if (bonusWin >= 3) return {0, bonusWin, 0};
        // The check above keeps bonusWin below 3 and max keeps it from going negative, so the
        // index stays inside the table.
        return {kThirty[std::max(bonusWin, 0)], 3, 30};
    }
    if (totalWin >= 10) {
        static constexpr int kTen[] = {6000, 5000};
        if (bonusWin >= 2) return {0, bonusWin, 0};
        return {kTen[std::max(bonusWin, 0)], 2, 10};
    }
    if (totalWin >= 3) {
        if (bonusWin >= 1) return {0, bonusWin, 0};
        return {1000, 1, 3};
    }
    return {0, bonusWin, 0};
}

void RunEffectViewEnemy::ResetView() {
    if (avatarEnemy) avatarEnemy->sprite = Modules::fbEnemyAvatar ? Modules::fbEnemyAvatar : Modules::iconAvatarNull;
    if (myAni) {
        // The other triggers are cleared first, so one left pending from the last race cannot play
        // after the panel closes.
        myAni->ResetTrigger("TriWin");
        myAni->ResetTrigger("TriLose");
        myAni->SetTrigger("TriClose");
    }
    if (imageCheck) {
        imageCheck->sprite = nullptr;
        imageCheck->color = Color(0.0f, 0.0f, 0.0f, 0.6f);
    }
    ShowEnemyPart(imageLoading, true);
    if (textMessage) textMessage->gameObject()->SetActive(false);
    // A hide still pending from an earlier effect would otherwise close the panel during the new
    // race.
    CancelInvoke("HideEffect");
    statusRun = false;
}

void RunEffectViewEnemy::StartView(bool gameWin) {
    // A second result for the same race stops here, so wins, losses and coins are counted once.
    if (statusRun) return;
    statusRun = true;
    mesWin = gameWin;
    if (textMessage) textMessage->gameObject()->SetActive(true);
    if (gameWin) {
        if (myAni) {
            myAni->ResetTrigger("TriLose");
            myAni->ResetTrigger("TriClose");
            myAni->SetTrigger("TriWin");
        }
        if (textMessage) {
            textMessage->text = "YOU\nWIN";
            textMessage->color = colorWin;
        }
        Modules::winNow += 1;
        // Cleared on each win, so one that reaches no milestone does not repeat the title and
        // coins of an earlier one.
        stringTitle.clear();
        bonusCoins = 0;
        // Once 100 wins are counted, winNow still grows, but milestones are no longer looked up or
        // saved.
        if (Modules::totalWin < kMaxCountedWins) {
            Modules::totalWin += 1;
            const Milestone m = MilestoneFor(Modules::totalWin, Modules::bonusWin);
            Modules::bonusWin = m.bonusWinAfter;
            if (m.coins > 0) {
                bonusCoins = m.coins;
                stringTitle = Localized(AllLanguages::playWinXTimes);
                if (size_t q = stringTitle.find('?'); q != std::string::npos)
                    stringTitle.replace(q, 1, std::to_string(m.number));
            }
            Modules::SaveBonusWinFirst();
        }
    } else {
        if (myAni) {
            myAni->ResetTrigger("TriWin");
            myAni->ResetTrigger("TriClose");
            myAni->SetTrigger("TriLose");
        }
        if (textMessage) {
            textMessage->text = "YOU\nLOSE";
            textMessage->color = colorLose;
        }
        Modules::loseNow += 1;
    }
    Modules::PlayAudioClipFree(audioEffect, false);
    Invoke("HideEffect", kEffectSeconds);
}

void RunEffectViewEnemy::HideEffect() {
    gameObject()->SetActive(false);
    ShowEnemyPart(Modules::panelHighScoreNow, true);
    PageMainGame* page = EnemyViewMainPage();
    GameObject* hero = Modules::mainCharacter.get();
    auto* controller = hero ? hero->GetComponent<HeroController>() : nullptr;
    if (mesWin) {
        if (controller) controller->SetStopGame();
        if (page) ShowEnemyPart(page->containUIPlay, false);
        Modules::ShowMessageWinLose(0, stringTitle, bonusCoins);
        if (controller) PlaceResultModel(controller->modelIdelWin);
    } else {
        if (page) ShowEnemyPart(page->containUIPlay, false);
        // StartView sets stringTitle and bonusCoins only on a win, so they may still hold an
        // earlier win's values; a loss passes its own.
        Modules::ShowMessageWinLose(1, "", 0);
        if (controller) PlaceResultModel(controller->modelIdelLose);
    }
    if (backgroundResult) NamedCall::On(backgroundResult.get(), "SetColor", mesWin);
    ShowEnemyPart(Modules::parentResultOnline, true);
    ShowEnemyPart(Modules::resultOnlineBox, true);
    NamedCall::On(Modules::resultOnlineBox.get(), "ShowMessageBox");
    Modules::startViewOnline = false;
}

// The earlier copy goes first, so this object keeps at most one result model; with a missing model
// or parent none is shown.
void RunEffectViewEnemy::PlaceResultModel(const Ref<GameObject>& model) {
    if (modelResultOnline) Destroy(modelResultOnline.get());
    modelResultOnline = nullptr;
    if (!model || !Modules::parentResultOnline) return;
    GameObject* copy = Instantiate(model.get(), Modules::parentResultOnline->transform());
    copy->transform()->SetLocalPosition(Vector3(0.0f));
    copy->transform()->SetLocalRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    copy->transform()->SetLocalScale(Vector3(1.0f));
    copy->SetActive(true);
    modelResultOnline = copy;
}

const MethodTable* RunEffectViewEnemy::Methods() const {
    static const MethodTable t = MethodTable::Of<RunEffectViewEnemy>()
                                     .Add("ResetView", &RunEffectViewEnemy::ResetView)
                                     .Add("StartView", &RunEffectViewEnemy::StartView)
                                     .Add("HideEffect", &RunEffectViewEnemy::HideEffect);
    return &t;
}

}  // namespace kv
