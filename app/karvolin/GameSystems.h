#pragma once
#include <memory>
#include <string>

namespace kv {

class Engine;
class Window;

// Every platform system of the game, joined to the engine in frame order: input, UI pointer
// routing, request completions, physics, clips, sound, and (with a window) rendering with the UI
// canvas drawn over the cameras.
class GameSystems {
public:
    // `window` is null for a headless run: no renderer, sound only recorded.
    GameSystems(Engine& engine, Window* window);
    ~GameSystems();
    GameSystems(const GameSystems&) = delete;
    GameSystems& operator=(const GameSystems&) = delete;

    // False (with a reason) when the renderer could not start.
    bool ok(std::string* error) const;
    // Frames run without drawing while off (tests that only need the picture at the end).
    void SetDrawing(bool on);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kv
