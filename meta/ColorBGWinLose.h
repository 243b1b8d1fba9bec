#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace kv {

class Material;

// The online result's backdrop: background and glow take the win or the lose colours.
class ColorBGWinLose final : public Component {
    KV_COMPONENT(ColorBGWinLose)
public:
    std::shared_ptr<Material> matBackground, matGlow;
    Color winBackground{1.0f}, loseBackground{1.0f}, winGlow{1.0f}, loseGlow{1.0f};

    void SetColor(bool winStatus);

    const MethodTable* Methods() const override;
};

}  // namespace kv
