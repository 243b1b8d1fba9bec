/*
 * Shows the new record and walks a clone of the current hero to its place. CallStart sets the
 * captions, starts the score effect and has ReplaceHero put the clone at pointBeginHero; Update
 * then moves it towards pointShowHero. TapToContinue, also reached by the back key, hands over to
 * the box page or the score page through GoTo.
 */
#include "online/PageHighScore.h"

#include "online/PageAchievement.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "run/HeroController.h"
#include "run/NamedCall.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace kv {
namespace {

void ShowScorePart(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Leaves the high-score page for another page root and opens it.
void GoTo(const Ref<GameObject>& page) {
    ShowScorePart(page, true);
    ShowScorePart(Modules::containHighScore, false);
    NamedCall::OnChild(page.get(), "MainCamera", "CallStart");
}

}  // namespace

void PageHighScore::CallStart() {
    PageAchievement::SetCaption(textTitleHighScore.get(), AllLanguages::otherNewHighScore);
    PageAchievement::SetCaption(textTapToContinue.get(), AllLanguages::otherTapContinue);
    if (textHighScore) {
        textHighScore->text = std::to_string(Mathf::RoundToInt(Modules::totalScore));
        NamedCall::On(textHighScore->gameObject(), "StartEffect", Modules::totalScore);
    }
    ReplaceHero();
}

void PageHighScore::ReplaceHero() {
    if (myHero) {
        // Must run while the old controller still exists, so it comes before Destroy.
        if (auto* old = myHero->GetComponent<HeroController>()) old->RemoveShadow();
        Destroy(myHero.get());
    }
    // Stays null when no hero matches, and Update then skips the walk.
    myHero = nullptr;
    HeroController* hero = PageAchievement::CurrentHero();
    if (!hero) return;
    GameObject* clone = Instantiate(hero->gameObject(), transform());
    clone->transform()->SetLocalPosition(pointBeginHero);
    clone->transform()->SetLocalEulerAngles(angleBeginHero);
    clone->SetActive(true);
    myHero = clone;
    // The template was found by its HeroController, so the clone has one too.
    auto* shown = clone->GetComponent<HeroController>();
    shown->SetupShowMenu(1);
    shown->CallAniMenu(shown->aniRunNormal, 1.0f, true);
}

void PageHighScore::Update() {
    if (myHero) {
        Transform* hero = myHero->transform();
        const Vector3 toTarget = pointShowHero - hero->localPosition();
        const float step = speedMove * Time::deltaTime;
        const float distance = glm::length(toTarget);
        // Snaps to the target once it is within one step, which prevents overshooting and a
        // division by zero on arrival. At speed 3 and a 0.02 s frame the step is 0.06: from 2
        // units away the hero moves 0.06, from 0.05 away it lands exactly.
        hero->SetLocalPosition(distance <= step ? pointShowHero : hero->localPosition() + toTarget / distance * step);
    }
    if (Input::backPressed()) TapToContinue();
}

void PageHighScore::TapToContinue() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (Modules::totalMysteryBox > 0) {
        // Set before GoTo, which calls the box page's CallStart straight away.
        Modules::nextPageOpenBox = "ShowAchievement";
        GoTo(Modules::containOpenBox);
    } else {
        GoTo(Modules::containAchievement);
    }
}

const MethodTable* PageHighScore::Methods() const {
    static const MethodTable t = MethodTable::Of<PageHighScore>()
                                     .Add("CallStart", &PageHighScore::CallStart)
                                     .Add("TapToContinue", &PageHighScore::TapToContinue);
    return &t;
}

}  // namespace kv
