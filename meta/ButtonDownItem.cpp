/*
 * Opens and closes one list row by changing its height a little on each physics tick. A click
 * picks the direction from statusOpen, ButtonUp or ButtonDown arms the move through mesRun, and
 * FixedUpdate steps it until Settle fixes the end state. Start has to run first, since it finds
 * the row and works out the step. Requests made during a move are dropped.
 */
#include "meta/ButtonDownItem.h"

#include "platform/core/Device.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "state/Modules.h"

namespace kv {

void ButtonDownItem::Start() {
    if (myScrollrect) {
        originElas = myScrollrect->elasticity;
        originDeceler = myScrollrect->decelerationRate;
    }
    // Height change per tick: the defaults give (160 - 80) / 10 = 8 units.
    stepRun = (maxHeightItem - minHeightItem) / static_cast<float>(timeRun);
    // The row to resize is the grandparent, matching the row/AllElements/ButDown path that
    // CloseOtherRows searches.
    const Transform* parent = transform()->parent();
    const Transform* row = parent ? parent->parent() : nullptr;
    if (row) layoutEdit = row->gameObject()->GetComponent<RectTransform>();
}

void ButtonDownItem::ButtonClick() {
    if (statusOpen)
        ButtonUp();
    else
        ButtonDown();
}

void ButtonDownItem::ButtonUp() {
    if (mesRun) return;
    mesRun = true;
    runTime = 0;
    typeRun = -1;
}

void ButtonDownItem::ButtonDown() {
    if (mesRun) return;
    mesRun = true;
    runTime = 0;
    typeRun = 1;
    // The list must not spring back while a row grows under the finger.
    if (myScrollrect) {
        myScrollrect->elasticity = 0.0f;
        myScrollrect->decelerationRate = 0.0f;
    }
    // Decided once per opening, so moving the pointer during the animation cannot change whether
    // the content shifts.
    pullUp = PointerBelowLine();
    CloseOtherRows();
}

bool ButtonDownItem::PointerBelowLine() const {
    const int screenHeight = Device::ScreenHeight();
    if (screenHeight <= 0) return false;
    // Scales pixels to the KTCScenes height so that pointWorld means the same at any resolution.
    return Input::mousePosition().y * Modules::KTCScenes.y / static_cast<float>(screenHeight) < pointWorld;
}

void ButtonDownItem::CloseOtherRows() {
    if (!listItems) return;
    for (Transform* row : listItems->transform()->children()) {
        Transform* elements = row->Find("AllElements");
        Transform* button = elements ? elements->Find("ButDown") : nullptr;
        auto* other = button ? button->gameObject()->GetComponent<ButtonDownItem>() : nullptr;
        // statusOpen changes only in Settle, so a row still opening is passed over here.
        if (other && other != this && other->statusOpen && !other->mesRun) other->ButtonUp();
    }
}

void ButtonDownItem::FixedUpdate() {
    if (!mesRun) return;
    if (runTime < timeRun)
        Step();
    else
        Settle();
}

void ButtonDownItem::Step() {
    runTime += 1;
    const float delta = static_cast<float>(typeRun) * stepRun;
    if (layoutEdit) layoutEdit->sizeDelta.y += delta;
    if (objParent && typeRun == 1 && pullUp) objParent->anchoredPosition = {0.0f, objParent->anchoredPosition.y + delta};
}

void ButtonDownItem::Settle() {
    const bool opening = typeRun == 1;
    // Sets the exact height, so rounding from the repeated additions does not build up over many
    // openings.
    if (layoutEdit) layoutEdit->sizeDelta.y = opening ? maxHeightItem : minHeightItem;
    statusOpen = opening;
    if (opening && myScrollrect) {
        myScrollrect->elasticity = originElas;
        myScrollrect->decelerationRate = originDeceler;
    }
    mesRun = false;
    pullUp = false;
}

const MethodTable* ButtonDownItem::Methods() const {
    static const MethodTable t = MethodTable::Of<ButtonDownItem>()
                                     .Add("ButtonClick", &ButtonDownItem::ButtonClick)
                                     .Add("ButtonUp", &ButtonDownItem::ButtonUp)
                                     .Add("ButtonDown", &ButtonDownItem::ButtonDown);
    return &t;
}

}  // namespace kv
