/*
 * Suspends and resumes coroutines on behalf of the engine. Each wait records on the current task
 * which handle to resume and what to wait for; Ready tests that condition, and Resume continues
 * the task until its next wait.
 */
#include "platform/core/Routine.h"

#include "platform/core/Debug.h"
#include "platform/core/EngineState.h"
#include "platform/core/Time.h"

namespace kv {

RoutineTask*& CurrentRoutine() {
    static RoutineTask* current = nullptr;
    return current;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    // A finished routine passes control straight to the one awaiting it. With none, the no-op
    // handle returns control to RoutineTask::Resume.
    if (auto c = h.promise().continuation) return c;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> caller) noexcept {
    handle_.promise().continuation = caller;
    return handle_;
}

namespace {
RoutineTask& Running() {
    RoutineTask* t = CurrentRoutine();
    if (!t) {
        Debug::Log("A routine waited outside StartCoroutine");
        std::terminate();
    }
    return *t;
}
}  // namespace

void WaitForSeconds::await_suspend(std::coroutine_handle<> h) const {
    RoutineTask& t = Running();
    // This is the innermost waiting coroutine, which may be nested below the task's root.
    t.resume = h;
    t.wait = RoutineTask::Wait::Seconds;
    t.until = Time::time + seconds;
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<> h) const {
    RoutineTask& t = Running();
    t.resume = h;
    t.wait = RoutineTask::Wait::Realtime;
    t.until = Time::realtimeSinceStartup + seconds;
}

void WaitUntil::await_suspend(std::coroutine_handle<> h) const {
    RoutineTask& t = Running();
    t.resume = h;
    t.wait = RoutineTask::Wait::Until;
    t.predicate = predicate;
}

void NextFrame::await_suspend(std::coroutine_handle<> h) const {
    RoutineTask& t = Running();
    t.resume = h;
    t.wait = RoutineTask::Wait::Frame;
    t.frame = Time::frameCount;
}

void RoutineTask::Resume() {
    running = true;
    // Saved because a routine can start another while running; the outer one must be current again
    // before it records its own wait.
    RoutineTask* outer = CurrentRoutine();
    CurrentRoutine() = this;
    resume.resume();
    CurrentRoutine() = outer;
    running = false;
    // Tests the root, since a nested routine may finish while its caller still has work.
    if (root.done()) stopped = true;
}

bool RoutineTask::Ready() const {
    switch (wait) {
        case Wait::Start: return true;
        case Wait::Seconds: return Time::time >= until;
        case Wait::Realtime: return Time::realtimeSinceStartup >= until;
        case Wait::Until: return predicate();
        // Strictly later: a wait recorded in frame 10 is ready from frame 11.
        case Wait::Frame: return Time::frameCount > frame;
    }
    return true;
}

}  // namespace kv
