#pragma once
#include <memory>

namespace kv {

class Sprite;

// The sale badge of discounted heroes and boards: a red star burst with a white percent sign,
// drawn in full colour (shown with an opaque white tint).
class SaleBadge {
public:
    // Made on first use and shared.
    static std::shared_ptr<Sprite> Get();
};

}  // namespace kv
