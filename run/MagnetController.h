#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace kv {

class Collider;
class ItemInformation;

// Which power-up an attraction volume belongs to.
enum class TypeMagnet : int32_t { magnet = 0, sneaker = 1, hoverboard = 2 };

// An attraction volume: pulls nearby coins, at most ten scans a second.
class MagnetController final : public Component {
    KV_COMPONENT(MagnetController)
public:
    float radiusMagnet = 10.0f;
    float speedMove = 0.1f;
    float radiusEnd = 0.1f;
    TypeMagnet typeMagnet = TypeMagnet::magnet;
    float oldTime = 0.0f;

    void FixedUpdate() override;
    void SetupCoins(GameObject* coin, GameObject* target);

private:
    bool Idle() const;
    void Scan();
    static bool Qualifies(const GameObject* coin);
    static bool BelowAndBehindInLane(const GameObject* coin, const GameObject* hero);

    std::vector<Collider*> found_;
};

}  // namespace kv
