#pragma once

namespace kv {

// The engine's showcase: a three-lane track streaming towards the camera under a bent world, with
// barriers, coins, a hero on a hoverboard with its blob shadow and trail, fog and a turning sky.
struct DemoOptions {
    int coins = 90;
    int boxes = 14;
};

class DemoScene {
public:
    static inline DemoOptions options;
    static void Build();
};

// Registers the demo as scene "EngineDemo"; the engine must exist.
void RegisterDemoScene();

}  // namespace kv
