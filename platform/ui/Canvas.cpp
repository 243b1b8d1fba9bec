/*
 * Converts between screen and canvas units and walks the object trees for drawing and for hit
 * tests. Both walks start from ActiveCanvases, which gathers the enabled root canvases and sorts
 * them. BuildDrawList goes through them forwards and emits parents before children; Raycast goes
 * backwards and tries children before parents, so what is drawn last is hit first. A change to one
 * order needs the same change in the other.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

namespace kv {

float Canvas::ScaleFactor() { return ScaleFactor(Device::ScreenWidth(), Device::ScreenHeight()); }

// The smaller ratio makes the whole reference area fit: 960 x 2000 gives min(2, 2.5) = 2, and
// Bounds is then 480 x 1000. A screen without size gives 1, so callers can divide by the result.
float Canvas::ScaleFactor(int screenWidth, int screenHeight) {
    const float s = std::min(screenWidth / kReferenceWidth, screenHeight / kReferenceHeight);
    return s > 0.0f ? s : 1.0f;
}

UiRect Canvas::Bounds() {
    const float s = ScaleFactor();
    return {0.0f, 0.0f, Device::ScreenWidth() / s, Device::ScreenHeight() / s};
}

Vector2 Canvas::ScreenToCanvas(const Vector2& screen) {
    const float s = ScaleFactor();
    return screen / s;
}

Vector2 Canvas::CanvasToScreen(const Vector2& canvas) {
    const float s = ScaleFactor();
    return canvas * s;
}

Vector2 Canvas::ReferenceToScreen(const Vector2& reference) {
    const float s = ScaleFactor();
    // Half the spare room goes on each side. On 960 x 2000 the scale is 2 and the offset (0, 200),
    // so reference (0, 0) lies 200 pixels below the top, which is y 1800 counted from the bottom.
    const Vector2 offset((Device::ScreenWidth() - kReferenceWidth * s) * 0.5f,
                         (Device::ScreenHeight() - kReferenceHeight * s) * 0.5f);
    const Vector2 topDown = offset + reference * s;
    return {topDown.x, Device::ScreenHeight() - topDown.y};
}

namespace {

void FindRootCanvases(GameObject* object, std::vector<Canvas*>& out) {
    if (!object->activeInHierarchy()) return;
    // The search stops at the first canvas on a branch, so nested canvases are not listed as
    // roots. A disabled one stops it too, which hides everything below it.
    if (Canvas* c = object->GetComponent<Canvas>()) {
        if (c->enabled()) out.push_back(c);
        return;
    }
    for (Transform* child : object->transform()->children()) FindRootCanvases(child->gameObject(), out);
}

void Collect(GameObject* object, float alpha, DrawList& list) {
    if (!object->activeInHierarchy()) return;
    // Alpha multiplies down the tree: a group of 0.5 inside another of 0.5 draws at 0.25. At zero
    // the whole subtree is skipped.
    if (const auto* group = object->GetComponent<CanvasGroup>(); group && group->enabled()) alpha *= group->alpha;
    if (alpha <= 0.0f) return;
    const bool masks = object->GetComponent<RectMask>() != nullptr;
    const UiRect rect = RectTransform::FrameOf(object).ToCanvas();
    for (const auto& c : object->components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) g->Emit(list, rect, alpha);
    // Pushed after the object's own graphics, so the mask clips only its children. Each push needs
    // its pop, so no return may come between them.
    if (masks) list.PushClip(rect);
    for (Transform* child : object->transform()->children()) Collect(child->gameObject(), alpha, list);
    if (masks) list.PopClip();
}

Graphic* Hit(GameObject* object, const Vector2& p) {
    if (!object->activeInHierarchy()) return nullptr;
    // Such a group lets the press through its whole subtree to whatever lies behind.
    if (const auto* group = object->GetComponent<CanvasGroup>(); group && group->enabled() && !group->blocksRaycasts)
        return nullptr;
    // Outside the mask the children are clipped away, so they must not be hit. This also rules out
    // the object's own graphics there.
    if (object->GetComponent<RectMask>() && !RectTransform::FrameOf(object).ToCanvas().Contains(p)) return nullptr;
    const auto& children = object->transform()->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Graphic* g = Hit((*it)->gameObject(), p)) return g;
    const auto graphics = object->GetComponents<Graphic>();
    // Components are emitted in order, so the last one lies on top and is tried first.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
        if ((*it)->enabled() && (*it)->raycastTarget && (*it)->HitTest(p)) return *it;
    return nullptr;
}

}  // namespace

std::vector<Canvas*> Canvas::ActiveCanvases() {
    std::vector<Canvas*> out;
    ActiveCanvases(&out);
    return out;
}

void Canvas::ActiveCanvases(std::vector<Canvas*>* out) {
    out->clear();
    if (!Engine::Exists()) return;
    static std::vector<GameObject*> roots;  // nothing below calls back in here
    Engine::Current().Roots(&roots);
    for (GameObject* root : roots) FindRootCanvases(root, *out);
    // A stable insertion sort of a handful of canvases: std::stable_sort would take a buffer.
    auto& v = *out;
    // The strict comparison never swaps equals, which keeps their creation order: 1, 0, 1 becomes
    // 0, 1, 1 with the two 1s as they were.
    for (size_t i = 1; i < v.size(); ++i)
        for (size_t j = i; j > 0 && v[j]->sortingOrder < v[j - 1]->sortingOrder; --j) std::swap(v[j], v[j - 1]);
}

void Canvas::BuildDrawList(DrawList& list) {
    list.Clear();
    static std::vector<Canvas*> canvases;  // kept between frames; drawing adds no canvas
    ActiveCanvases(&canvases);
    for (Canvas* canvas : canvases) Collect(canvas->gameObject(), 1.0f, list);
}

Graphic* Canvas::Raycast(const Vector2& canvasPoint) {
    // A list of its own, unlike the buffer BuildDrawList keeps, so a hit test cannot alter a list
    // being drawn.
    const auto canvases = ActiveCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (Graphic* g = Hit((*it)->gameObject(), canvasPoint)) return g;
    return nullptr;
}

}  // namespace kv
