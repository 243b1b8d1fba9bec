#pragma once
#include <functional>

#include "platform/core/Component.h"

namespace kv {

// A label that follows a number of the game state, rewritten only when the number changes.
class LiveCounter final : public Component {
    KV_COMPONENT(LiveCounter)
public:
    std::function<int()> source;

    void Update() override;

private:
    int shown_ = -1;
    bool first_ = true;
};

}  // namespace kv
