/*
 * Links a component to its game object and to the engine's lists of delayed calls and coroutines.
 * Invoke and StartCoroutine add entries there. Cancelling or stopping only marks entries and
 * removes none, so the lists keep their order and size.
 */
#include "platform/core/Component.h"

#include "platform/core/Debug.h"
#include "platform/core/EngineState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace kv {

// Takes over the enabled flag but not the owner.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the engine is told, so code run from there sees the new state. Under an
    // inactive object only the flag changes.
    enabled_ = enabled;
    if (!owner_ || !owner_->activeInHierarchy() || destroying_) return;
    Engine& e = Engine::Current();
    if (enabled)
        e.EnableComponent(this);
    else
        e.DisableComponent(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy() && !destroying_;
}

bool Component::CallByName(const std::string& method, const std::any& arg) {
    // A class may have no table; that is handled like an unknown name: logged, then false.
    const MethodTable* table = Methods();
    const MethodTable::Call* call = table ? table->Find(method) : nullptr;
    if (!call) {
        Debug::Log(std::string("Trying to Invoke method: ") + TypeName() + "." + method + " couldn't be called.");
        return false;
    }
    return (*call)(*this, arg);
}

void Component::Invoke(const std::string& method, float delay) {
    // Passes -1.0 where InvokeRepeating passes its interval, which is never negative.
    Engine::Current().s_->invocations.push_back({Ref<Component>(this), method, Time::time + delay, -1.0, false});
}

void Component::InvokeRepeating(const std::string& method, float delay, float rate) {
    // The floor keeps the interval positive: a rate of 0 becomes 1e-5.
    const double r = rate > 1e-5f ? rate : 1e-5;
    Engine::Current().s_->invocations.push_back({Ref<Component>(this), method, Time::time + delay, r, false});
}

void Component::CancelInvoke() {
    for (Invocation& c : Engine::Current().s_->invocations)
        if (c.target.get() == this) c.cancelled = true;
}

void Component::CancelInvoke(const std::string& method) {
    for (Invocation& c : Engine::Current().s_->invocations)
        if (c.target.get() == this && c.method == method) c.cancelled = true;
}

bool Component::IsInvoking(const std::string& method) const {
    // Cancelled entries may still be listed, so they are skipped.
    for (const Invocation& c : Engine::Current().s_->invocations)
        if (!c.cancelled && c.target.get() == this && c.method == method) return true;
    return false;
}

bool Component::IsInvoking() const {
    for (const Invocation& c : Engine::Current().s_->invocations)
        if (!c.cancelled && c.target.get() == this) return true;
    return false;
}

// Runs the routine up to its first wait now; the engine resumes it from then on.
void Component::StartCoroutine(Routine routine) {
    if (!routine.valid()) return;
    // Only an inactive or missing game object prevents the start; a disabled component can still
    // start one.
    if (!owner_ || !owner_->activeInHierarchy()) {
        Debug::Log(std::string("Coroutine couldn't be started because the the game object '") +
                   (owner_ ? owner_->name() : std::string()) + "' is inactive!");
        return;
    }
    auto& tasks = Engine::Current().s_->routines;
    tasks.push_back(std::make_unique<RoutineTask>());
    // The task is listed before it first runs. This pointer stays valid if the routine starts
    // others and the list grows, because the list holds pointers, not tasks.
    RoutineTask* t = tasks.back().get();
    t->owner = this;
    t->root = routine.Release();
    t->resume = t->root;
    t->Resume();
}

void Component::StopAllCoroutines() {
    // Lets the call pass quietly when no engine exists.
    if (!Engine::Exists()) return;
    for (auto& t : Engine::Current().s_->routines)
        if (t->owner.get() == this) t->stopped = true;
}

}  // namespace kv
