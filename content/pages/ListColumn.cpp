/*
 * Places list rows by their index and the scroll offset, and does so again only when the row count
 * or the offset has changed.
 */
#include "content/pages/ListColumn.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace kv {

void ListColumn::LateUpdate() {
    if (transform()->childCount() != laidOut_ || scroll_ != laidScroll_) Layout();
}

void ListColumn::Drag(float dy) { scroll_ = std::clamp(scroll_ + dy, 0.0f, MaxScroll()); }

float ListColumn::MaxScroll() const {
    const float content = static_cast<float>(transform()->childCount()) * (rowHeight + spacing);
    return std::max(0.0f, content - viewHeight);
}

void ListColumn::Layout() {
    scroll_ = std::clamp(scroll_, 0.0f, MaxScroll());
    // Rows are placed by their centres: with height 46, spacing 4 and no scroll they sit at -23,
    // -73 and -123.
    float y = -rowHeight * 0.5f + scroll_;
    for (Transform* child : transform()->children()) {
        if (auto* rect = child->gameObject()->GetComponent<RectTransform>()) rect->anchoredPosition.y = y;
        y -= rowHeight + spacing;
    }
    laidOut_ = transform()->childCount();
    laidScroll_ = scroll_;
}

}  // namespace kv
