/*
 * Runs down one on-screen power-up timer and ends its power-up. Begin places the panel and starts
 * the count, FixedUpdate slides it, advances runTimeCool towards totalTime and then starts the
 * closing animation, and a delayed DestroyPanel takes the effect off the hero and lets the stack
 * close up. closing_ marks the wait in between, during which ResetTime can still bring the timer
 * back.
 */
#include "run/PanelShowUseItem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "run/HeroController.h"
#include "run/NamedCall.h"
#include "run/PowerUpTimers.h"

namespace kv {

namespace {

constexpr float kCloseTime = 0.3f;
constexpr float kSlotHeight = 60.0f;  // the row height Modules lays the timers out with

bool FlightActive() { return Modules::useJumper || Modules::useRocket || Modules::useCable; }

}  // namespace

void PanelShowUseItem::Awake() {
    if (Transform* bar = transform()->Find("RunTime")) imgProgressBar = bar->gameObject()->GetComponent<Image>();
}

// The panel must already stand at its slot when this is called: its current y becomes the target,
// and the panel is then lifted by slideFrom for Slide to bring it down.
void PanelShowUseItem::Begin(int slot, TypeItems codeItem, const Vector2& duration) {
    numberSlot = slot;
    codeItemNow = codeItem;
    slotY_ = transform()->localPosition().y;
    Vector3 p = transform()->localPosition();
    p.y = slotY_ + slideFrom;
    transform()->SetLocalPosition(p);
    ResetTime(duration);
}

void PanelShowUseItem::ResetTime(const Vector2& newTime) {
    timeUseItem = newTime;
    const int seconds = Mathf::RoundToInt(Random::Range(newTime.x, newTime.y));
    totalTime = Modules::SecondsToTimePerFrame(seconds);
    runTimeCool = 0;
    // Taken again while closing: the timer lives on.
    closing_ = false;
    CancelInvoke("DestroyPanel");
}

void PanelShowUseItem::FixedUpdate() {
    if (gameObject()->destroyed()) return;
    // A finished run drops the panel at once, without EndPowerUp or a move of the stack.
    if (Modules::statusGame == StatusGame::over) {
        Destroy(gameObject());
        return;
    }
    Slide();
    if (runTimeCool >= totalTime) {
        if (closing_) return;
        SetBar(0.0f);
        SetClosePanel();
        return;
    }
    if (!Counts()) return;
    ++runTimeCool;
    // totalTime is above zero here, since a zero total has already taken the closing path; 125 of
    // 500 steps leave the bar at 0.75.
    SetBar(static_cast<float>(totalTime - runTimeCool) / static_cast<float>(totalTime));
}

// Flights always run down; the rest wait while a flight runs or the run is not in play.
bool PanelShowUseItem::Counts() const {
    return PowerUpTimers::Counts(codeItemNow, Modules::statusGame == StatusGame::play, FlightActive());
}

void PanelShowUseItem::SetBar(float fill) {
    if (imgProgressBar) imgProgressBar->fillAmount = fill;
}

void PanelShowUseItem::SetClosePanel() {
    closing_ = true;
    NamedCall::Trigger(gameObject(), "TriClose");
    Invoke("DestroyPanel", kCloseTime);
}

// Only marks the time as used up; the next FixedUpdate closes the panel the usual way. With false,
// DestroyPanel skips EndPowerUp.
void PanelShowUseItem::RemovePanel(bool handleContentInput) {
    handleContent = handleContentInput;
    runTimeCool = totalTime;
}

void PanelShowUseItem::DestroyPanel() {
    if (handleContent) EndPowerUp();
    CloseUpStack();
    Destroy(gameObject());
}

// Flights end at the hero's next top-of-jump step once their timer is gone.
void PanelShowUseItem::EndPowerUp() const {
    GameObject* hero = Modules::mainCharacter.get();
    auto* controller = hero ? hero->GetComponent<HeroController>() : nullptr;
    if (!controller) return;
    switch (codeItemNow) {
        case TypeItems::sneaker: controller->RemovePowerItem(); break;
        case TypeItems::magnet: controller->RemoveMagnetItem(true); break;
        case TypeItems::xpoint: controller->RemoveXPointItem(); break;
        case TypeItems::hoverboard: controller->RemoveSkisItem(true); break;
        default: break;
    }
}

void PanelShowUseItem::CloseUpStack() {
    const Transform* parent = transform()->parent();
    if (!parent) return;
    for (Transform* child : parent->children()) {
        auto* other = child->gameObject()->GetComponent<PanelShowUseItem>();
        if (!other || other == this || other->gameObject()->destroyed()) continue;
        // Only the same stack moves: when slot 2 goes, slots 4 and 6 become 2 and 4 while slot 3
        // stays.
        if (other->numberSlot % 2 == numberSlot % 2 && other->numberSlot > numberSlot) other->MoveDownOneSlot();
    }
}

void PanelShowUseItem::MoveDownOneSlot() {
    // Two slot numbers make one row of a stack. Only the target drops here; Slide moves the panel
    // over the next steps.
    numberSlot -= 2;
    slotY_ -= kSlotHeight;
}

void PanelShowUseItem::Slide() {
    Vector3 p = transform()->localPosition();
    if (p.y <= slotY_) return;
    p.y = std::max(slotY_, p.y - slideSpeed * Time::fixedDeltaTime);
    transform()->SetLocalPosition(p);
}

const MethodTable* PanelShowUseItem::Methods() const {
    static const MethodTable t = MethodTable::Of<PanelShowUseItem>()
                                     .Add("DestroyPanel", &PanelShowUseItem::DestroyPanel)
                                     .Add("SetClosePanel", &PanelShowUseItem::SetClosePanel);
    return &t;
}

}  // namespace kv
