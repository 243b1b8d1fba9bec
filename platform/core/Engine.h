#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kv {

class GameObject;
class Component;

// A platform layer that takes part in the frame: input, physics, animation, rendering, polling of
// web and network requests. Each hook runs at its place in Engine::Frame.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}            // input, completions of requests
    virtual void PhysicsStep(float) {}      // after FixedUpdate, then contact callbacks
    virtual void Animate(float) {}          // clips and animators, after Update and routines
    virtual void Render() {}                // after LateUpdate
    virtual void EndFrame() {}              // after deferred destroys
};

struct EngineConfig {
    bool headless = true;
    std::optional<uint64_t> seed;  // a fixed seed replays a run exactly
};

// Owns every scene object and runs the frame. One engine exists at a time (tests make one each).
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool Exists();

    const EngineConfig& config() const { return config_; }
    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);

    // One frame of `deltaSeconds` wall-clock time.
    void Frame(float deltaSeconds);
    void RunFrames(int count, float deltaSeconds = 1.0f / 60.0f);

    // Every live root object, in creation order.
    std::vector<GameObject*> Roots() const;
    // The same into `out`, whose room is kept: for a caller that asks every frame.
    void Roots(std::vector<GameObject*>* out) const;
    size_t ObjectCount() const;

    // Frees everything (scene objects, kept-alive ones, routines, delayed calls).
    void DestroyAll();

private:
    const std::vector<GameObject*>& CachedRoots() const;
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    friend GameObject* Instantiate(const GameObject*, class Transform*);
    friend void Destroy(GameObject*, float);
    friend void Destroy(Component*, float);
    friend void DestroyImmediate(GameObject*);
    struct State;

    GameObject* NewObject();
    void Activate(GameObject* go, bool active);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void AwakeAndEnable(Component* c);
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void RunPendingStarts();
    void RunHook(int hook);
    void RunInvokes();
    void RunRoutines();
    void RunDeferredDestroys();
    void LoadPendingScene();
    void Compact();

    EngineConfig config_;
    std::unique_ptr<State> s_;
};

}  // namespace kv
