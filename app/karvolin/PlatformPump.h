#pragma once
#include "platform/core/Engine.h"

namespace kv {

// Delivers completions of the platform's polled requests (HTTP, back-end calls) at the start of
// every frame, on the game thread.
class PlatformPump final : public EngineSystem {
public:
    ~PlatformPump() override;
    void BeginFrame() override;
};

}  // namespace kv
