/*
 * Runs the game frame by frame and owns its objects. Frame moves the clocks, then runs starts,
 * fixed steps, updates, delayed calls, routines and late updates, and leaves queued destroys and
 * scene loads until those loops are done. Activate switches trees on and off through
 * EnableComponent and DisableComponent, which maintain the lists RunHook walks. Callbacks may
 * create, disable or destroy things in the middle of a phase, so work is queued, list entries are
 * blanked instead of erased, and flags are checked again after callbacks. SceneManager and the
 * free Destroy functions reach the same State through Engine::Current.
 */
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/core/EngineState.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace kv {
namespace {
Engine* g_current = nullptr;
// The values index State::hooks and are also bit positions in HookBits: 1 << kLate is
// kHookLateUpdate, so the two enums must stay in step.
enum Hook { kUpdate = 0, kFixed = 1, kLate = 2 };
}  // namespace

Engine::Engine(EngineConfig config) : config_(config), s_(std::make_unique<State>()) {
    if (g_current) {
        Debug::Log("A second engine was created while one exists");
        std::terminate();
    }
    g_current = this;
    Time::Reset();
    if (config_.seed) Random::InitState(*config_.seed);
}

Engine::~Engine() {
    // Must come before g_current is cleared, since OnDisable and OnDestroy callbacks may still ask
    // for Engine::Current.
    DestroyAll();
    g_current = nullptr;
}

Engine& Engine::Current() {
    if (!g_current) {
        Debug::Log("No engine exists");
        std::terminate();
    }
    return *g_current;
}

bool Engine::Exists() { return g_current != nullptr; }

// The engine stores the bare pointer and does not own the system. Within each phase systems run in
// the order they were added.
void Engine::AddSystem(EngineSystem* system) { s_->systems.push_back(system); }
void Engine::RemoveSystem(EngineSystem* system) {
    auto& v = s_->systems;
    v.erase(std::remove(v.begin(), v.end(), system), v.end());
}

// The whole frame, in order. Everything that happens once per frame is called from here.
void Engine::Frame(float deltaSeconds) {
    Time::unscaledDeltaTime = deltaSeconds;
    Time::realtimeSinceStartup += deltaSeconds;
    Time::unscaledTime += deltaSeconds;
    Device::AdvanceFixedClock(deltaSeconds);
    // The cap applies to scaled time only, and before timeScale. With a maximum of 0.1 and a
    // timeScale of 2, a 3-second frame moves scaled time by 0.2 and unscaled time by 3.
    const float scaled = std::min(deltaSeconds, Time::maximumDeltaTime) * Time::timeScale;
    ++Time::frameCount;

    for (EngineSystem* sys : s_->systems) sys->BeginFrame();
    RunPendingStarts();

    // Fixed steps follow scaled time; each is FixedUpdate, the physics step, then its callbacks.
    s_->fixedAccumulator += scaled;
    const double fixedStep = Time::fixedDeltaTime;
    // The remainder carries over to the next frame: with a step of 0.02, a frame of 0.05 runs two
    // steps and leaves about 0.01. The small tolerance stops rounding from delaying a step that is
    // due, and a step of zero or less would never end the loop.
    while (fixedStep > 0.0 && s_->fixedAccumulator >= fixedStep - 1e-9) {
        s_->fixedAccumulator -= fixedStep;
        Time::fixedTime += fixedStep;
        Time::deltaTime = Time::fixedDeltaTime;
        RunHook(kFixed);
        for (EngineSystem* sys : s_->systems) sys->PhysicsStep(Time::fixedDeltaTime);
        // Components enabled during this step get their Start before the next FixedUpdate or
        // Update.
        RunPendingStarts();
    }

    // The fixed steps left their own length in deltaTime, so it is set back before Update.
    Time::deltaTime = scaled;
    Time::time += scaled;
    RunHook(kUpdate);
    RunInvokes();
    RunRoutines();
    for (EngineSystem* sys : s_->systems) sys->Animate(Time::deltaTime);
    RunHook(kLate);
    for (EngineSystem* sys : s_->systems) sys->Render();
    RunDeferredDestroys();
    LoadPendingScene();
    Compact();
    for (EngineSystem* sys : s_->systems) sys->EndFrame();
}

void Engine::RunFrames(int count, float deltaSeconds) {
    for (int i = 0; i < count; ++i) Frame(deltaSeconds);
}

// The roots are found again only after objects came, went or changed parent; most frames reuse them.
const std::vector<GameObject*>& Engine::CachedRoots() const {
    const uint64_t stamp = Transform::HierarchyStamp();
    if (s_->rootsStamp != stamp) {
        s_->rootsStamp = stamp;
        s_->roots.clear();
        for (const auto& o : s_->objects)
            if (o && !o->transform()->parent()) s_->roots.push_back(o.get());
    }
    return s_->roots;
}

// Returns a copy because callers such as DestroyAll change the hierarchy as they walk it, and the
// shared list may be refilled meanwhile.
std::vector<GameObject*> Engine::Roots() const { return CachedRoots(); }

void Engine::Roots(std::vector<GameObject*>* out) const {
    const auto& roots = CachedRoots();
    out->assign(roots.begin(), roots.end());
}

// Freed slots stay in the list as empty entries: 10 slots with 3 free means 7 objects.
size_t Engine::ObjectCount() const { return s_->objects.size() - s_->freeSlots.size(); }

void Engine::DestroyAll() {
    for (auto& t : s_->routines)
        if (t->root) t->root.destroy();
    s_->routines.clear();
    s_->invocations.clear();
    s_->destroys.clear();
    for (GameObject* root : Roots()) DestroyNow(root);
    s_->pendingStart.clear();
    // The lists are cleared last because DisableComponent writes into them by slot while the roots
    // are destroyed.
    for (auto& h : s_->hooks) h.clear();
}

GameObject* Engine::NewObject() {
    auto go = std::unique_ptr<GameObject>(new GameObject());
    GameObject* raw = go.get();
    Transform::NoteHierarchyChange();
    if (!s_->freeSlots.empty()) {
        raw->engineSlot_ = s_->freeSlots.back();
        s_->freeSlots.pop_back();
        s_->objects[raw->engineSlot_] = std::move(go);
    } else {
        raw->engineSlot_ = s_->objects.size();
        s_->objects.push_back(std::move(go));
    }
    return raw;
}

// --- activation -------------------------------------------------------------------------------

void Engine::AwakeAndEnable(Component* c) {
    // Awake runs once and even for a disabled component. The flag is set first, so activation
    // triggered from inside Awake does not call it again.
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Read after Awake, which may have disabled or destroyed the component or deactivated its
    // object.
    if (c->enabled_ && !c->destroying_ && c->owner_->activeInHierarchy_) EnableComponent(c);
}

void Engine::EnableComponent(Component* c) {
    if (c->enabledCalled_) return;
    c->enabledCalled_ = true;
    const uint32_t hooks = c->Hooks();
    for (int h = 0; h < 3; ++h) {
        if (!(hooks & (1u << h))) continue;
        // Remembering the position lets DisableComponent blank the entry without a search. A mask
        // of 5 puts the component in the Update and LateUpdate lists, and slot 1 stays -1.
        c->hookSlot_[h] = static_cast<int32_t>(s_->hooks[h].size());
        s_->hooks[h].push_back(c);
    }
    if (!c->started_) s_->pendingStart.emplace_back(c);
    c->OnEnable();
}

void Engine::DisableComponent(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    for (int h = 0; h < 3; ++h) {
        if (c->hookSlot_[h] < 0) continue;
        // Blanked, not erased: RunHook may be walking this list by index, and other components'
        // slots must stay right until Compact.
        s_->hooks[h][static_cast<size_t>(c->hookSlot_[h])] = nullptr;
        c->hookSlot_[h] = -1;
        s_->hooksHaveHoles = true;
    }
    c->OnDisable();
}

// Walks the tree below `go` whose active state follows it; components wake, enable or disable in
// component order, parents before children.
void Engine::Activate(GameObject* go, bool active) {
    go->activeInHierarchy_ = active;
    // The size is read anew each time, so components added by a callback are visited too; the
    // flags in AwakeAndEnable make a second visit do nothing.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (c->destroying_) continue;
        if (active) {
            if (!go->activeInHierarchy_) break;  // a callback deactivated it again
            AwakeAndEnable(c);
        } else {
            DisableComponent(c);
            c->StopAllCoroutines();
        }
    }
    // Callbacks may add or move children, so the walk goes over a copy of the list as it was: on a
    // stack shared by every level of the walk, so activating a pooled tree allocates nothing.
    auto& stack = s_->activationStack;
    const size_t first = stack.size();
    const auto& children = go->transform_->children();
    stack.insert(stack.end(), children.begin(), children.end());
    const size_t last = stack.size();
    for (size_t i = first; i < last; ++i) {
        Transform* t = stack[i];
        GameObject* child = t->gameObject();
        // A callback may have moved the child to another parent or begun destroying it since the
        // copy was made.
        if (t->parent() != go->transform_ || child->destroyPending_) continue;
        const bool childActive = active && child->activeSelf_ && go->activeInHierarchy_;
        // A child already in the right state is skipped with its whole subtree, so one switched
        // off by itself stays off when its parent wakes.
        if (child->activeInHierarchy_ != childActive) Activate(child, childActive);
    }
    stack.resize(first);
}

// --- frame phases -----------------------------------------------------------------------------

void Engine::RunPendingStarts() {
    // Start may enable more components; the loop goes on until none are waiting, so they start in
    // this same call.
    while (!s_->pendingStart.empty()) {
        // Two lists that trade places keep their room, so starts after warm-up allocate nothing.
        auto& batch = s_->startBatch;
        batch.swap(s_->pendingStart);
        for (const Ref<Component>& r : batch) {
            Component* c = r.get();
            // A component disabled and enabled again before its first start is queued twice, and
            // started_ drops the second entry. One that is disabled now is dropped as well;
            // EnableComponent queues it again.
            if (!c || c->started_ || c->destroying_ || !c->enabledCalled_) continue;
            c->started_ = true;
            c->Start();
        }
        batch.clear();
    }
}

void Engine::RunHook(int hook) {
    auto& list = s_->hooks[hook];
    // Components enabled during the loop join it, but run only once they have started.
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c || !c->started_ || c->destroying_) continue;
        switch (hook) {
            case kUpdate: c->Update(); break;
            case kFixed: c->FixedUpdate(); break;
            default: c->LateUpdate(); break;
        }
    }
}

void Engine::RunInvokes() {
    auto& calls = s_->invocations;
    // Calls added while this loop runs lie beyond the count and wait for the next frame.
    const size_t count = calls.size();
    for (size_t i = 0; i < count; ++i) {
        if (calls[i].cancelled || calls[i].due > Time::time + 1e-9) continue;
        Component* target = calls[i].target.get();
        if (!target) {
            calls[i].cancelled = true;
            continue;
        }
        // The call may add calls and move the list; the name is copied into room kept for it.
        std::string& method = s_->invokeName;
        method = calls[i].method;
        // A negative rate marks a one-time call. A repeating call moves on from its due time, not
        // from now, so it does not drift: due at 1.0 with rate 0.5 but run at 1.02, it is next due
        // at 1.5. It runs at most once per frame, even when several periods have passed.
        if (calls[i].rate < 0)
            calls[i].cancelled = true;
        else
            calls[i].due += calls[i].rate;
        target->CallByName(method);
    }
    calls.erase(std::remove_if(calls.begin(), calls.end(), [](const Invocation& c) { return c.cancelled; }),
                calls.end());
}

void Engine::RunRoutines() {
    auto& tasks = s_->routines;
    const size_t count = tasks.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineTask* t = tasks[i].get();
        if (t->stopped || !t->owner || !t->Ready()) continue;
        t->Resume();
    }
    // Coroutine frames are destroyed only after the loop and only when not running, since
    // destroying a frame that is still executing is undefined.
    for (auto& t : tasks)
        if ((t->stopped || !t->owner) && !t->running && t->root) {
            t->root.destroy();
            t->root = {};
        }
    tasks.erase(std::remove_if(tasks.begin(), tasks.end(), [](const auto& t) { return !t->root; }), tasks.end());
}

void Engine::RunDeferredDestroys() {
    auto& list = s_->destroys;
    auto& due = s_->dueDestroys;
    due.clear();
    // Due entries are moved out first because OnDestroy may call Destroy and grow the list being
    // walked; such new requests wait for the next frame.
    for (auto it = list.begin(); it != list.end();) {
        if (it->due <= Time::time + 1e-9) {
            due.push_back(*it);
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    for (size_t i = 0; i < due.size(); ++i) {
        const PendingDestroy d = due[i];
        Object* o = d.target.object();
        // The target may already be gone, for example when it was queued twice or destroyed along
        // with its parent.
        if (!o) continue;
        if (d.isComponent)
            DestroyComponentNow(static_cast<Component*>(o));
        else
            DestroyNow(static_cast<GameObject*>(o));
    }
}

void Engine::Compact() {
    if (!s_->hooksHaveHoles) return;
    for (int h = 0; h < 3; ++h) {
        auto& list = s_->hooks[h];
        size_t out = 0;
        for (Component* c : list) {
            if (!c) continue;
            // The slot must follow the component to its new place, or a later DisableComponent
            // would blank another one's entry.
            c->hookSlot_[h] = static_cast<int32_t>(out);
            list[out++] = c;
        }
        list.resize(out);
    }
    s_->hooksHaveHoles = false;
}

// --- destruction ------------------------------------------------------------------------------

namespace {
// Lists parents before children: A with child B and grandchild C gives A, B, C. DestroyNow calls
// OnDestroy in this order and frees in reverse.
void CollectTree(GameObject* go, std::vector<GameObject*>* out) {
    out->push_back(go);
    for (Transform* c : go->transform()->children()) CollectTree(c->gameObject(), out);
}
}  // namespace

void Engine::DestroyNow(GameObject* go) {
    if (!go || go->destroyPending_) return;
    // The root's mark guards against re-entry from OnDisable; the children are marked after they
    // were disabled, since deactivation skips children already on their way out.
    go->destroyPending_ = true;
    if (go->activeInHierarchy_) Activate(go, false);
    // The tree goes on a stack shared with destroys that OnDestroy starts, so none allocates.
    auto& tree = s_->destroyStack;
    const size_t first = tree.size();
    CollectTree(go, &tree);
    const size_t last = tree.size();
    // The whole tree is marked before the first OnDestroy, so a callback that destroys a
    // descendant returns at once and does not free it twice.
    for (size_t k = first; k < last; ++k) tree[k]->destroyPending_ = true;
    for (size_t k = first; k < last; ++k) {
        GameObject* g = tree[k];
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            c->destroying_ = true;
            c->StopAllCoroutines();
            // Objects that were never active have not been woken, so their components get no
            // OnDestroy.
            if (c->awoken_) c->OnDestroy();
        }
    }
    // Takes the root out of the list of a parent that survives, which would otherwise keep a
    // pointer to freed memory.
    go->transform_->DetachFromParent();
    // Children first, so no object outlives the tree it hangs in.
    for (size_t k = last; k-- > first;) {
        GameObject* g = tree[k];
        g->transform_->children_.clear();
        g->transform_->parent_ = nullptr;
        const size_t slot = g->engineSlot_;
        s_->objects[slot].reset();
        s_->freeSlots.push_back(slot);
    }
    tree.resize(first);
    Transform::NoteHierarchyChange();
}

void Engine::DestroyComponentNow(Component* c) {
    GameObject* go = c->owner_;
    // The transform cannot be removed on its own; it goes with its object.
    if (!go || c->destroying_ || c == go->transform_) return;
    DisableComponent(c);
    c->destroying_ = true;
    c->StopAllCoroutines();
    if (c->awoken_) c->OnDestroy();
    auto& comps = go->components_;
    // The component is looked up only now because OnDestroy may have changed the list. Erasing it
    // frees c.
    for (auto it = comps.begin(); it != comps.end(); ++it)
        if (it->get() == c) {
            comps.erase(it);
            break;
        }
}

void Destroy(GameObject* object, float delay) {
    if (!object) return;
    // A negative delay counts as zero, and the due time is in scaled time, so delayed destroys
    // wait while timeScale is 0. With no delay, a call made in Update takes effect at the end of
    // the same frame, after Render.
    Engine::Current().s_->destroys.push_back({RefBase(object), Time::time + std::max(0.0f, delay), false});
}

void Destroy(Component* component, float delay) {
    if (!component) return;
    Engine::Current().s_->destroys.push_back({RefBase(component), Time::time + std::max(0.0f, delay), true});
}

void DestroyImmediate(GameObject* object) { Engine::Current().DestroyNow(object); }

void DontDestroyOnLoad(GameObject* object) {
    // LoadSceneNow looks at the flag on roots alone, so the mark goes to the root and the whole
    // tree is kept.
    if (object) object->transform()->root()->gameObject()->keepAlive_ = true;
}

// --- scenes -----------------------------------------------------------------------------------

void Engine::LoadPendingScene() {
    if (!s_->sceneToLoad) return;
    const std::string name = *s_->sceneToLoad;
    // Cleared before loading, so a builder that calls LoadScene queues another load for the next
    // frame.
    s_->sceneToLoad.reset();
    SceneManager::LoadSceneNow(name);
}

void SceneManager::Register(const std::string& name, int buildIndex, Builder build) {
    auto& scenes = Engine::Current().s_->scenes;
    // Registering a name again replaces its entry in place, which keeps names unique and leaves
    // the order for lookup by index unchanged.
    for (SceneEntry& e : scenes)
        if (e.name == name) {
            e = {name, buildIndex, std::move(build)};
            return;
        }
    scenes.push_back({name, buildIndex, std::move(build)});
}

bool SceneManager::IsRegistered(const std::string& name) {
    for (const SceneEntry& e : Engine::Current().s_->scenes)
        if (e.name == name) return true;
    return false;
}

// Several requests in one frame leave only the last. The name is not checked until the load at the
// end of the frame.
void SceneManager::LoadScene(const std::string& name) { Engine::Current().s_->sceneToLoad = name; }

void SceneManager::LoadScene(int buildIndex) {
    for (const SceneEntry& e : Engine::Current().s_->scenes)
        if (e.buildIndex == buildIndex) return LoadScene(e.name);
    Debug::Log("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    Engine& engine = Engine::Current();
    const SceneEntry* entry = nullptr;
    for (const SceneEntry& e : engine.s_->scenes)
        if (e.name == name) entry = &e;
    if (!entry) {
        Debug::Log("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return false;
    }
    // An unknown name has already returned, so a failed load leaves the current scene untouched.
    for (GameObject* root : engine.Roots())
        if (!root->keepAlive_) engine.DestroyNow(root);
    // Set before the builder runs, so code in it that asks for the active scene gets the new one.
    engine.s_->activeScene = entry->name;
    engine.s_->activeSceneIndex = entry->buildIndex;
    const Builder build = entry->build;  // the builder may register scenes
    build();
    return true;
}

const std::string& SceneManager::ActiveSceneName() { return Engine::Current().s_->activeScene; }
int SceneManager::ActiveSceneIndex() { return Engine::Current().s_->activeSceneIndex; }
void SceneManager::Clear() { Engine::Current().s_->scenes.clear(); }

}  // namespace kv
