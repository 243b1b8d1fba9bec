#pragma once

namespace kv {

// Frame time as the game sees it. deltaTime and time follow timeScale (a paused dialog sets 0);
// the unscaled values follow the wall clock of the frame loop. Inside FixedUpdate deltaTime is the
// fixed step.
struct Time {
    static inline float deltaTime = 0.0f;
    static inline float unscaledDeltaTime = 0.0f;
    static inline float fixedDeltaTime = 0.02f;
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static inline float timeScale = 1.0f;
    static inline double time = 0.0;
    static inline double unscaledTime = 0.0;
    static inline double fixedTime = 0.0;
    static inline double realtimeSinceStartup = 0.0;
    static inline int frameCount = 0;
    static inline int targetFrameRate = 60;

    static void Reset() {
        deltaTime = unscaledDeltaTime = 0.0f;
        fixedDeltaTime = 0.02f;
        maximumDeltaTime = 1.0f / 3.0f;
        timeScale = 1.0f;
        time = unscaledTime = fixedTime = realtimeSinceStartup = 0.0;
        frameCount = 0;
        targetFrameRate = 60;
    }
};

}  // namespace kv
