#pragma once
#include "platform/core/Component.h"

namespace kv {

// Stacks the rows under a list's "Content" from the top, one under the other, and scrolls them
// by drags: the rows of a ranking list are clones that keep the template row's place.
class ListColumn final : public Component {
    KV_COMPONENT(ListColumn)
public:
    float rowHeight = 46.0f;
    float spacing = 4.0f;
    // Height of the window the rows show through.
    float viewHeight = 300.0f;

    void LateUpdate() override;
    // Moves the rows by a drag of `dy` canvas units (up is positive).
    void Drag(float dy);

private:
    float MaxScroll() const;
    void Layout();

    float scroll_ = 0.0f;
    int laidOut_ = -1;
    float laidScroll_ = -1.0f;
};

}  // namespace kv
