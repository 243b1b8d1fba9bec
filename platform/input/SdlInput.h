#pragma once

union SDL_Event;

namespace kv {

// Turns SDL events into Input injections: keys, the mouse as finger 0, touch-screen fingers as
// 1, 2, ..., game controllers, text and window focus. The Window calls it for every event.
class SdlInput {
public:
    static void HandleEvent(const SDL_Event& event);
    static void CloseControllers();
};

}  // namespace kv
