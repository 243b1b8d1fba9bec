/*
 * Turns a button press during play into one spent item and its effect on the hero. ClickButton
 * picks the path by codeItem, Spend takes one from the matching stock, saves it and updates the
 * label, and ApplyToHero passes the effect to the hero's controller. During the tutorial the score
 * booster is refused and the head start works only at its own step, where it also ends the
 * tutorial. Several methods are reached by name, so their strings must match the table in Methods.
 */
#include "run/ButtonItemBuy.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/HeroController.h"
#include "run/NamedCall.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace kv {

namespace {

constexpr int kGuideStepHeadStart = 5;
constexpr int kGuideStepDone = 6;
constexpr float kRemoveGuideDelay = 1.0f;

bool GuideRunning() { return Modules::gameGuide == "YES"; }

// Accepts a null parent and returns null for a missing child, so callers can chain lookups with a
// single check.
GameObject* Child(GameObject* go, const char* name) {
    Transform* t = go ? go->transform()->Find(name) : nullptr;
    return t ? t->gameObject() : nullptr;
}

const std::string& BuyLocalized(const std::vector<std::string>& texts) {
    // Static so that the returned reference stays valid when the index lies past the end of the
    // texts. A negative language index reads the first text instead.
    static const std::string empty;
    const auto index = static_cast<size_t>(std::max(0, Modules::indexLanguage));
    return index < texts.size() ? texts[index] : empty;
}

}  // namespace

void ButtonItemBuy::Awake() {
    // A clone arrives with the template's listener already pointed at it; the button keeps one
    // listener per target and method, so this adds nothing twice.
    if (auto* button = GetComponent<Button>()) button->AddListener(Ref<Component>(this), "ClickButton");
}

void ButtonItemBuy::ClickButton() {
    if (Modules::statusGame != StatusGame::play) return;
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (codeItem == "headStart")
        UseHeadStart();
    else if (codeItem == "scoreBooster")
        UseScoreBooster();
}

// A head start is a hoverbike ride; in the tutorial it is the last step.
void ButtonItemBuy::UseHeadStart() {
    // Tested before the tutorial step, so a refused press neither ends the tutorial nor costs an
    // item.
    if (!Modules::allowUseHoverbike) return;
    if (GuideRunning()) {
        if (Modules::stepGuide != kGuideStepHeadStart) return;
        FinishGuide();
    }
    if (!Spend(&Modules::totalHeadStart, &Modules::SaveHeadStart)) return;
    ApplyToHero(TypeItems::hoverbike);
    if (Modules::totalHeadStart == 0) NamedCall::Trigger(gameObject(), "TriClose");
}

void ButtonItemBuy::UseScoreBooster() {
    if (GuideRunning()) return;
    if (!Spend(&Modules::totalScoreBooster, &Modules::SaveScoreBooster)) return;
    ApplyToHero(TypeItems::scoreBooster);
    if (Modules::totalScoreBooster == 0) NamedCall::Trigger(gameObject(), "TriClose");
}

// Stock and save function come as a pair, which lets both items share this code; they must belong
// to the same item. Nothing is changed or saved when the stock is below 1, and a missing label
// does not stop the purchase.
bool ButtonItemBuy::Spend(int* stock, void (*save)()) {
    if (*stock < 1) return false;
    *stock -= 1;
    save();
    if (GameObject* number = Child(gameObject(), "Number"))
        if (auto* text = number->GetComponent<Text>()) text->text = std::to_string(*stock);
    return true;
}

void ButtonItemBuy::ApplyToHero(TypeItems heroItem) {
    GameObject* hero = Modules::mainCharacter.get();
    auto* controller = hero ? hero->GetComponent<HeroController>() : nullptr;
    if (controller) controller->RunFunctionItem(heroItem, hero->transform()->position().x, true);
}

// The finished state is saved at once, while the panel stays for another second with its last
// text, until RemoveGuide hides it.
void ButtonItemBuy::FinishGuide() {
    Modules::stepGuide = kGuideStepDone;
    GameObject* panel = Modules::panelGameGuide.get();
    if (GameObject* label = Child(panel, "TextGuide"))
        if (auto* text = label->GetComponent<Text>()) text->text = BuyLocalized(AllLanguages::playBeginMove);
    if (GameObject* icon = Child(panel, "IconItemBuy")) icon->SetActive(false);
    Modules::gameGuide = "NO";
    Modules::SaveGameGuide();
    Invoke("RemoveGuide", kRemoveGuideDelay);
}

void ButtonItemBuy::RemoveGuide() {
    if (GameObject* panel = Modules::panelGameGuide.get()) panel->SetActive(false);
    if (Camera* main = Camera::main()) NamedCall::On(main->gameObject(), "ShowMissionsChallenge");
}

void ButtonItemBuy::AddForeDown() {
    GameObject* container = Modules::containButtonBuy.get();
    if (!container) return;
    const float freedY = transform()->localPosition().y;
    for (Transform* child : container->transform()->children()) {
        const auto* other = child->gameObject()->GetComponent<ButtonItemBuy>();
        if (!other || other->codeItem == codeItem) continue;
        Vector3 p = child->localPosition();
        // Only ever lowers a button: with a freed height of 10, one at 40 moves to 10 and one at 0
        // stays. Buttons with this one's codeItem, itself included, are skipped.
        p.y = std::min(p.y, freedY);
        child->SetLocalPosition(p);
    }
}

const MethodTable* ButtonItemBuy::Methods() const {
    static const MethodTable t = MethodTable::Of<ButtonItemBuy>()
                                     .Add("SetCodeItem", &ButtonItemBuy::SetCodeItem)
                                     .Add("ClickButton", &ButtonItemBuy::ClickButton)
                                     .Add("AddForeDown", &ButtonItemBuy::AddForeDown)
                                     .Add("RemoveGuide", &ButtonItemBuy::RemoveGuide);
    return &t;
}

}  // namespace kv
