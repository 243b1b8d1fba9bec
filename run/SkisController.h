#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "run/SkisIdentity.h"

namespace kv {

class Sprite;

// On each hoverboard template: which board it is and what it costs.
class SkisController final : public Component, public SkisIdentity {
    KV_COMPONENT(SkisController)
public:
    std::string idSkis = "001";
    float costSkis = 10000.0f;
    int noteSkis = 0;
    std::shared_ptr<Sprite> iconSale;

    std::string IdSkis() const override { return idSkis; }
};

}  // namespace kv
