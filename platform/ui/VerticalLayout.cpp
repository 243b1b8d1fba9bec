/*
 * Places the active children one below the other from the top edge, then fits this rect's own
 * height to them.
 */
#include "platform/ui/VerticalLayout.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace kv {

void VerticalLayout::Arrange() {
    float y = -padding;
    for (Transform* child : transform()->children()) {
        auto* rt = child->gameObject()->GetComponent<RectTransform>();
        if (!rt || !child->gameObject()->activeSelf()) continue;
        const float height = rt->sizeDelta.y;
        rt->anchorMin = {0.0f, 1.0f};
        rt->anchorMax = {1.0f, 1.0f};
        rt->pivot = {0.5f, 1.0f};
        rt->sizeDelta.x = -2.0f * padding;
        rt->anchoredPosition = {0.0f, y};
        y -= height + spacing;
    }
    if (auto* own = GetComponent<RectTransform>()) {
        // Takes back the spacing added after the last child: two children of 40 with padding and
        // spacing 8 leave y at -104, so content is 104.
        const float content = -y - spacing + padding;
        if (own->anchorMin.y == own->anchorMax.y) own->sizeDelta.y = std::max(0.0f, content);
    }
}

}  // namespace kv
