#pragma once
#include <vector>

#include "online/RankingRow.h"
#include "platform/core/Math.h"

namespace kv {

class GameObject;
class Transform;

// One tab's ranking list built from a list template: its child "Content" holds one row template
// "Item" with children "Avatar" (image), "Name", "Score" and "Index" (texts).
class RankingListView {
public:
    // Clones the template, fills one row per entry (the first is "Item" itself, the others its
    // clones under "Content"; odd rows take `oddRowColor` as background), then puts the list at
    // `localPosition` under `container`, shown. Null when the template lacks "Content/Item".
    static GameObject* Build(const GameObject& listTemplate, const std::vector<RankingRow>& rows,
                             const Color& oddRowColor, Transform* container, const Vector3& localPosition);
    // The rows of a list Build made, in order.
    static std::vector<GameObject*> Rows(const GameObject& list);
};

}  // namespace kv
