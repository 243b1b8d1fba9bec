/*
 * Builds the platform systems, joins them to the engine and takes them out again. Construction
 * order matters: the save hold, input, pointers and request pump join first, then the systems that
 * register themselves, and the renderer last, if there is a window. The destructor undoes the
 * explicit joins in reverse, before Impl frees the objects the engine pointed to. SetDrawing takes
 * only the renderer in and out in between.
 */
#include "app/karvolin/GameSystems.h"

#include "app/karvolin/PlatformPump.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/CanvasPainter.h"
#include "platform/ui/PointerRouter.h"
#include "platform/video/GameplayRecorder.h"

namespace kv {
namespace {

// The saved store is written at most once a frame, at its end, however many values the frame saved.
class FrameWrites final : public EngineSystem {
public:
    void BeginFrame() override { PreferenceStore::HoldFrameWrites(); }
    void EndFrame() override { PreferenceStore::ReleaseFrameWrites(); }
};

}  // namespace

// Holds the systems by value or unique_ptr, while the engine gets bare pointers to them; Impl must
// therefore stay at one address and outlive their time in the engine. The engine and the window
// belong to the caller and must outlive it.
struct GameSystems::Impl {
    Engine& engine;
    FrameWrites writes;
    InputSystem input;
    PointerRouter pointers;
    PlatformPump pump;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<AnimationSystem> clips;
    std::unique_ptr<AnimatorSystem> animators;
    std::unique_ptr<AudioSystem> audio;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<CanvasPainter> painter;
    Window* window = nullptr;  // its events reach input while these systems live
    bool drawing = true;

    explicit Impl(Engine& e) : engine(e) {}
};

GameSystems::GameSystems(Engine& engine, Window* window) : impl_(std::make_unique<Impl>(engine)) {
    Impl& s = *impl_;
    engine.AddSystem(&s.writes);
    engine.AddSystem(&s.input);
    engine.AddSystem(&s.pointers);
    engine.AddSystem(&s.pump);
    // These join the engine themselves, in the order made.
    s.physics = std::make_unique<PhysicsWorld>();
    s.clips = std::make_unique<AnimationSystem>();
    s.animators = std::make_unique<AnimatorSystem>();
    s.audio = std::make_unique<AudioSystem>(engine);
    if (window) {
        window->SetEventSink(&SdlInput::HandleEvent);
        Input::SetApplicationFocus(true);
        s.window = window;
        s.renderer = std::make_unique<Renderer>();
        s.painter = std::make_unique<CanvasPainter>();
        // The overlay captures a bare pointer to the painter, so the renderer must not draw once
        // Impl starts freeing its members.
        s.renderer->AddOverlay([painter = s.painter.get()](int w, int h) { painter->Paint(w, h); });
        // After the interface, so a recording shows what the player sees.
        GameplayRecorder::Attach(*s.renderer, {});
        engine.AddSystem(s.renderer.get());
    }
}

GameSystems::~GameSystems() {
    Impl& s = *impl_;
    if (s.renderer) GameplayRecorder::Detach();
    // With drawing off, SetDrawing has already removed the renderer, so it is not removed a second
    // time.
    if (s.renderer && s.drawing) s.engine.RemoveSystem(s.renderer.get());
    s.engine.RemoveSystem(&s.pump);
    s.engine.RemoveSystem(&s.pointers);
    s.engine.RemoveSystem(&s.input);
    s.engine.RemoveSystem(&s.writes);
    // No EndFrame can reach the removed system any more, so a hold left open by an unfinished
    // frame is released here.
    PreferenceStore::ReleaseFrameWrites();
    if (s.window) {
        s.window->SetEventSink(nullptr);
        SdlInput::CloseControllers();  // while the window still holds the controller subsystem
    }
}

void GameSystems::SetDrawing(bool on) {
    Impl& s = *impl_;
    // Headless runs have nothing to switch, and a repeated call with the same value must not add
    // or remove the renderer twice.
    if (!s.renderer || s.drawing == on) return;
    s.drawing = on;
    if (on)
        s.engine.AddSystem(s.renderer.get());
    else
        s.engine.RemoveSystem(s.renderer.get());
}

// Reports the first failure, renderer before painter, and leaves *error untouched on success.
// Without a window both are null and the result is true.
bool GameSystems::ok(std::string* error) const {
    const Impl& s = *impl_;
    if (s.renderer && !s.renderer->ok()) {
        *error = "renderer: " + s.renderer->error();
        return false;
    }
    if (s.painter && !s.painter->ok()) {
        *error = "UI painter: " + s.painter->error();
        return false;
    }
    return true;
}

}  // namespace kv
