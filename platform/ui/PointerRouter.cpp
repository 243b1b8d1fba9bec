/*
 * Turns touch reports into calls on UI components, keeping one press record per pointer id. A
 * touch that begins is hit-tested and, if it finds a target, creates the record; later phases look
 * the record up and go to the stored target without a new search, until the release or cancel
 * erases it. A drag can swap the stored target midway, so code that runs after such a swap must
 * read it again.
 */
#include "platform/ui/PointerRouter.h"

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace kv {

namespace {

PointerTarget* AsTarget(Component* c) { return c ? dynamic_cast<PointerTarget*>(c) : nullptr; }

// The first enabled component from this object upwards that takes presses (and drags, if asked).
Component* TargetFrom(GameObject* object, bool dragOnly) {
    for (Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            PointerTarget* target = AsTarget(c.get());
            // A disabled target does not block the search: the next component, then the parent,
            // gets its chance.
            if (target && c->isActiveAndEnabled() && (!dragOnly || target->TakesDrag())) return c.get();
        }
    }
    return nullptr;
}

}  // namespace

Component* PointerRouter::TargetAt(const Vector2& canvasPoint) {
    Graphic* hit = Canvas::Raycast(canvasPoint);
    return hit ? TargetFrom(hit->gameObject(), false) : nullptr;
}

Component* PointerRouter::Holder(int pointerId) const {
    auto it = presses_.find(pointerId);
    return it == presses_.end() ? nullptr : it->second.target.get();
}

void PointerRouter::BeginFrame() {
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch& t = Input::GetTouch(i);
        Dispatch(t.fingerId, t.phase, t.position);
    }
}

void PointerRouter::Dispatch(int pointerId, TouchPhase phase, const Vector2& screenPosition) {
    if (phase == TouchPhase::Began) {
        Begin(pointerId, screenPosition);
        return;
    }
    auto it = presses_.find(pointerId);
    // A touch that began over no target has no record, so the rest of its phases end here.
    if (it == presses_.end()) return;
    Press& press = it->second;
    PointerEvent e;
    e.pointerId = pointerId;
    e.screenPosition = screenPosition;
    e.position = Canvas::ScreenToCanvas(screenPosition);
    e.pressPosition = press.pressPosition;
    // Measured from the previous event, not from the press: positions 100, 104, 110 give 4, then
    // 6.
    e.delta = e.position - press.lastPosition;
    press.lastPosition = e.position;
    if (phase == TouchPhase::Canceled) {
        // Erasing destroys the record that press refers to, so the target is copied out first. By
        // the time the callback runs, Holder no longer reports this pointer.
        Ref<Component> held = press.target;
        presses_.erase(pointerId);
        if (PointerTarget* t = AsTarget(held.get())) t->OnPointerUp(e, true);
    } else if (phase == TouchPhase::Ended) {
        End(pointerId, press, e);
    } else {
        Move(press, e, phase == TouchPhase::Moved);
    }
}

void PointerRouter::Begin(int pointerId, const Vector2& screen) {
    // A second Began for an id that is still held cancels the old press first, so its target gets
    // an OnPointerUp before the record is replaced.
    if (auto old = presses_.find(pointerId); old != presses_.end()) {
        PointerEvent e;
        e.pointerId = pointerId;
        e.screenPosition = screen;
        e.position = e.pressPosition = Canvas::ScreenToCanvas(screen);
        if (PointerTarget* t = AsTarget(old->second.target.get())) t->OnPointerUp(e, true);
        presses_.erase(old);
    }
    PointerEvent e;
    e.pointerId = pointerId;
    e.screenPosition = screen;
    e.position = e.pressPosition = Canvas::ScreenToCanvas(screen);
    Component* target = TargetAt(e.position);
    if (!target) return;
    // Stored before the callback, so Holder already answers for this pointer inside OnPointerDown.
    presses_[pointerId] = {Ref<Component>(target), e.position, e.position, false};
    AsTarget(target)->OnPointerDown(e);
}

void PointerRouter::Move(Press& press, PointerEvent& e, bool moved) {
    PointerTarget* target = AsTarget(press.target.get());
    if (!target) return;
    // The distance is taken from the press point, so slow moves add up. From (0, 0), a move to (6,
    // 8) is exactly 10 and not yet a drag; (6, 9) is. The flag makes the handover a single attempt
    // per press.
    if (moved && !press.dragging && glm::length(e.position - press.pressPosition) > kDragThreshold) {
        press.dragging = true;
        if (!target->TakesDrag()) HandOverDrag(press, e);
        target = AsTarget(press.target.get());
        if (!target) return;
    }
    if (moved)
        target->OnPointerDrag(e);
    else
        target->OnPointerHeld(e);
}

void PointerRouter::HandOverDrag(Press& press, const PointerEvent& e) {
    Component* current = press.target.get();
    // The search starts at the parent, so the object being pressed is not considered again. If
    // nothing above takes drags, the press stays where it is.
    const Transform* parent = current->gameObject()->transform()->parent();
    Component* dragger = parent ? TargetFrom(parent->gameObject(), true) : nullptr;
    if (!dragger) return;
    AsTarget(current)->OnPointerUp(e, true);
    press.target = dragger;
    PointerEvent down = e;
    // The new target is told the original press point, so a scroll view that measures from its
    // OnPointerDown includes the travel made before the threshold. Move then sends it the current
    // position as a drag.
    down.position = e.pressPosition;
    down.delta = Vector2(0.0f);
    AsTarget(dragger)->OnPointerDown(down);
}

void PointerRouter::End(int pointerId, Press& press, PointerEvent& e) {
    Ref<Component> held = press.target;
    presses_.erase(pointerId);
    PointerTarget* target = AsTarget(held.get());
    if (!target) return;
    // A click needs the release over the same target it pressed (drags never click).
    const bool over = TargetAt(e.position) == held.get();
    // A target that takes drags is cancelled when the release is over 10 units from the press
    // point. One that takes none still gets a click after a longer move, provided it kept the
    // press and the release is over it.
    target->OnPointerUp(e, !over || (target->TakesDrag() && glm::length(e.position - e.pressPosition) > kDragThreshold));
}

}  // namespace kv
