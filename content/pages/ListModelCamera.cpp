/*
 * Keeps a horizontal list and its 3D thumbnails aligned, anew each frame. Arrange places the
 * entries and sizes the content; Aim then reads those positions to fit the camera to the window
 * and move the models, so the order in LateUpdate matters.
 */
#include "content/pages/ListModelCamera.h"

#include <algorithm>

#include "platform/core/Device.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace kv {

float ListModelCamera::ScrollFor(int index, int count, float cellWidth, float spacing, float padding,
                                 float windowWidth) {
    const float total = padding * 2.0f + static_cast<float>(count) * cellWidth +
                        static_cast<float>(std::max(count - 1, 0)) * spacing;
    const float centre = padding + static_cast<float>(index) * (cellWidth + spacing) + cellWidth * 0.5f;
    // With 7 cells of 96, spacing 10, padding 8 and a 464 window, total is 748. Entry 3 has its
    // centre at 374 and gives -142; entry 0 would give 176 and is held at 0, entry 6 would give
    // -460 and is held at -284.
    return std::clamp(windowWidth * 0.5f - centre, std::min(windowWidth - total, 0.0f), 0.0f);
}

void ListModelCamera::LateUpdate() {
    Arrange();
    Aim();
}

void ListModelCamera::Arrange() {
    if (!content) return;
    int shown = 0;
    for (Transform* child : content->transform()->children()) {
        auto* rect = child->gameObject()->GetComponent<RectTransform>();
        // Inactive entries take no slot, so the visible ones close up without gaps.
        if (!rect || !child->gameObject()->activeSelf()) continue;
        rect->anchorMin = rect->anchorMax = {0.0f, 0.5f};
        rect->anchoredPosition = {padding + static_cast<float>(shown) * (cellWidth + spacing) + cellWidth * 0.5f, 0.0f};
        ++shown;
    }
    content->anchorMin = content->anchorMax = {0.0f, 0.5f};
    content->pivot = {0.0f, 0.5f};
    content->sizeDelta.x = padding * 2.0f + static_cast<float>(shown) * cellWidth +
                           static_cast<float>(std::max(shown - 1, 0)) * spacing;
}

void ListModelCamera::Aim() {
    auto* camera = GetComponent<Camera>();
    if (!camera || !window || !content) return;
    const UiRect view = RectTransform::FrameOf(window->gameObject()).ToCanvas();
    const float screenW = static_cast<float>(std::max(Device::ScreenWidth(), 1));
    const float screenH = static_cast<float>(std::max(Device::ScreenHeight(), 1));
    const Vector2 low = Canvas::CanvasToScreen(view.min());
    const Vector2 high = Canvas::CanvasToScreen(view.max());
    camera->orthographic = true;
    camera->viewport = {low.x / screenW, low.y / screenH, (high.x - low.x) / screenW, (high.y - low.y) / screenH};
    // The orthographic size is half the visible height: a 124-high window at 40 units per world
    // unit gives 1.55.
    camera->orthographicSize = std::max(view.height, 1.0f) * 0.5f / canvasPerUnit;
    const Vector3 eye = transform()->position();
    const Vector2 centre = view.center();
    for (Transform* entry : content->transform()->children()) {
        // The entry itself stays put: a UI object's transform offset would move its rect.
        if (entry->childCount() < 2) continue;
        const Vector2 at = RectTransform::FrameOf(entry->gameObject()).origin;
        const Vector2 offset = (at - centre) / canvasPerUnit;
        entry->children()[1]->SetPosition(eye + Vector3(offset.x, offset.y, depth) + thumbnailOffset);
    }
}

}  // namespace kv
