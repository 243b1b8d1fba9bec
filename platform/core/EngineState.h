#pragma once
// Internal to platform/core: the engine's bookkeeping shared by its .cpp files.
#include <coroutine>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"

namespace kv {

struct Invocation {
    Ref<Component> target;
    std::string method;
    double due = 0.0;
    double rate = -1.0;  // < 0: once
    bool cancelled = false;
};

struct RoutineTask {
    enum class Wait { Start, Seconds, Realtime, Until, Frame };
    Ref<Component> owner;
    Routine::Handle root;
    std::coroutine_handle<> resume;
    Wait wait = Wait::Start;
    double until = 0.0;
    int frame = 0;
    std::function<bool()> predicate;
    bool stopped = false;
    bool running = false;

    bool Ready() const;
    // Runs on to the next wait as the current routine; one started inside runs and hands back.
    void Resume();
};

struct PendingDestroy {
    RefBase target;
    double due;
    bool isComponent;
};

struct SceneEntry {
    std::string name;
    int buildIndex;
    SceneManager::Builder build;
};

struct Engine::State {
    std::vector<std::unique_ptr<GameObject>> objects;  // slot per object; null slots are free
    std::vector<size_t> freeSlots;
    std::vector<EngineSystem*> systems;
    std::vector<Component*> hooks[3];
    bool hooksHaveHoles = false;
    std::vector<Ref<Component>> pendingStart;
    std::vector<Ref<Component>> startBatch;      // the starts being run, traded with pendingStart
    std::vector<Transform*> activationStack;     // children still to visit, for every level of Activate
    std::vector<GameObject*> destroyStack;       // trees being destroyed, for every level of DestroyNow
    std::vector<PendingDestroy> dueDestroys;     // the deferred destroys of this frame
    std::string invokeName;                      // the delayed call being made
    std::vector<GameObject*> roots;              // as of rootsStamp (a hierarchy stamp)
    uint64_t rootsStamp = ~0ull;
    std::vector<Invocation> invocations;
    std::vector<std::unique_ptr<RoutineTask>> routines;
    std::vector<PendingDestroy> destroys;
    std::vector<SceneEntry> scenes;
    std::string activeScene;
    int activeSceneIndex = -1;
    std::optional<std::string> sceneToLoad;
    double fixedAccumulator = 0.0;
};

// The routine being resumed right now, for the waits to record themselves on.
RoutineTask*& CurrentRoutine();

}  // namespace kv
