/*
 * Checks the engine's clockwork: calls delayed or repeated by name, coroutines, fixed steps and
 * delayed destruction. The tests start work on a Timed component, advance the engine in small
 * frames through Run, and look at its counters or trace. They change the global time scale to tell
 * scaled time from real time, and deactivate or destroy owners to see what happens to pending
 * work: delayed calls outlast deactivation, routines do not, and neither outlasts destruction.
 */
#include <gtest/gtest.h>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

using namespace kv;

namespace {

// Two counters reached by name and three coroutines that note how far they got. Tick and Shot must
// be in the method table, since Invoke finds them only by text.
class Timed : public Component {
    KV_COMPONENT(Timed)
public:
    int ticks = 0;
    int shots = 0;
    std::vector<std::string> trace;
    void Tick() { ++ticks; }
    void Shot() { ++shots; }
    const MethodTable* Methods() const override {
        static const MethodTable t = MethodTable::Of<Timed>().Add("Tick", &Timed::Tick).Add("Shot", &Timed::Shot);
        return &t;
    }

    // Passes through three kinds of wait: a time, a nested routine and a condition. Each trace
    // entry shows which one has been passed; the last needs a test to raise shots.
    Routine Sequence() {
        trace.push_back("begin");
        co_await WaitForSeconds(1.0f);
        trace.push_back("after 1s");
        co_await Inner();
        trace.push_back("after inner");
        co_await WaitUntil([this] { return shots > 0; });
        trace.push_back("shot seen");
    }
    Routine Inner() {
        co_await NextFrame();
        trace.push_back("inner");
    }
    Routine Realtime() {
        co_await WaitForSecondsRealtime(0.5f);
        trace.push_back("realtime");
    }
};

class SchedulingTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::SetEcho(false); }
    void Run(double seconds, float dt = 0.1f) {
        // Adding 0.5 rounds to the nearest frame count. 0.9 divided by 0.1f falls just under 9,
        // and plain truncation would run only 8 frames.
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5); ++i) engine.Frame(dt);
    }
    Engine engine;
};

}  // namespace

TEST_F(SchedulingTest, DelayedCallFiresOnceAfterItsDelay) {
    auto* t = GameObject::Create("x")->AddComponent<Timed>();
    t->Invoke("Shot", 0.5f);
    EXPECT_TRUE(t->IsInvoking("Shot"));
    Run(0.4);
    EXPECT_EQ(t->shots, 0);
    Run(0.2);
    EXPECT_EQ(t->shots, 1);
    Run(2.0);
    EXPECT_EQ(t->shots, 1);
    EXPECT_FALSE(t->IsInvoking("Shot"));
}

TEST_F(SchedulingTest, RepeatingCallsAndCancelByNameOrAll) {
    auto* t = GameObject::Create("x")->AddComponent<Timed>();
    t->InvokeRepeating("Tick", 0.0f, 0.2f);
    t->InvokeRepeating("Shot", 0.0f, 0.2f);
    Run(0.9);  // due at 0, 0.2, 0.4, 0.6 and 0.8
    EXPECT_EQ(t->ticks, 5);
    t->CancelInvoke("Tick");
    Run(1.0);
    EXPECT_EQ(t->ticks, 5);
    // Five shots in the first 0.9 s and five more, due at 1.0 to 1.8, in the next second.
    // Cancelling Tick by name must leave them alone.
    EXPECT_EQ(t->shots, 10);
    t->CancelInvoke();
    EXPECT_FALSE(t->IsInvoking());
    Run(1.0);
    EXPECT_EQ(t->shots, 10);
}

TEST_F(SchedulingTest, DelayedCallsFollowScaledTimeAndSurviveDeactivation) {
    GameObject* go = GameObject::Create("x");
    auto* t = go->AddComponent<Timed>();
    t->Invoke("Shot", 0.3f);
    Time::timeScale = 0.0f;
    Run(5.0);
    EXPECT_EQ(t->shots, 0) << "time scale 0 stops delayed calls";
    Time::timeScale = 1.0f;
    // Switched off before the 0.3 s are over; the time spent at scale 0 did not count towards
    // them.
    go->SetActive(false);
    Run(0.5);
    EXPECT_EQ(t->shots, 1) << "an inactive object still gets its delayed calls";
}

TEST_F(SchedulingTest, DelayedCallOfDestroyedOwnerIsDropped) {
    GameObject* go = GameObject::Create("x");
    go->AddComponent<Timed>()->Invoke("Shot", 0.1f);
    DestroyImmediate(go);
    // A new component may take the freed memory: the dropped call must reach neither it nor anything.
    auto* fresh = GameObject::Create("y")->AddComponent<Timed>();
    Debug::ClearLines();
    Run(1.0);
    EXPECT_EQ(fresh->shots, 0);
    EXPECT_TRUE(Debug::Lines().empty());
}

TEST_F(SchedulingTest, UnknownNameIsLogged) {
    auto* t = GameObject::Create("x")->AddComponent<Timed>();
    // Even with no delay the call waits for a frame, so the unknown name is reported only once Run
    // has advanced the engine.
    t->Invoke("Missing", 0.0f);
    Run(0.1);
    EXPECT_EQ(Debug::Lines().back(), "Trying to Invoke method: Timed.Missing couldn't be called.");
}

TEST_F(SchedulingTest, RoutineWaitsNestsAndResumes) {
    auto* t = GameObject::Create("x")->AddComponent<Timed>();
    t->StartCoroutine(t->Sequence());
    EXPECT_EQ(t->trace, (std::vector<std::string>{"begin"})) << "runs at once up to its first wait";
    Run(0.9);
    EXPECT_EQ(t->trace.size(), 1u);
    Run(0.1);
    EXPECT_EQ(t->trace, (std::vector<std::string>{"begin", "after 1s"}));
    // The inner routine resumes one frame later, and the outer one goes on in that same frame
    // without losing another.
    Run(0.1);
    EXPECT_EQ(t->trace, (std::vector<std::string>{"begin", "after 1s", "inner", "after inner"}));
    // Shots is still 0, so the condition holds the routine however much time passes.
    Run(1.0);
    EXPECT_EQ(t->trace.size(), 4u);
    t->shots = 1;
    Run(0.1);
    EXPECT_EQ(t->trace.back(), "shot seen");
}

// During 3 s of frames at scale 0 the 0.5 s realtime wait ends, while the 1 s scaled wait does not
// move. It then needs a full second at scale 1.
TEST_F(SchedulingTest, ScaledWaitsStopAtTimeScaleZeroRealtimeWaitsDoNot) {
    auto* t = GameObject::Create("x")->AddComponent<Timed>();
    t->StartCoroutine(t->Sequence());
    t->StartCoroutine(t->Realtime());
    Time::timeScale = 0.0f;
    Run(3.0);
    EXPECT_EQ(t->trace, (std::vector<std::string>{"begin", "realtime"}));
    Time::timeScale = 1.0f;
    Run(1.0);
    EXPECT_EQ(t->trace.back(), "after 1s");
}

TEST_F(SchedulingTest, RoutinesStopWithTheirOwner) {
    GameObject* go = GameObject::Create("x");
    auto* t = go->AddComponent<Timed>();
    t->StartCoroutine(t->Sequence());
    go->SetActive(false);
    // Switching the object on again must not revive the routine; the 2 s below are longer than its
    // first wait.
    go->SetActive(true);
    Run(2.0);
    EXPECT_EQ(t->trace, (std::vector<std::string>{"begin"})) << "deactivation stops routines";

    GameObject* other = GameObject::Create("y");
    auto* u = other->AddComponent<Timed>();
    u->StartCoroutine(u->Sequence());
    DestroyImmediate(other);
    Run(2.0);  // must not resume a routine of a freed component
    go->SetActive(false);
    t->StartCoroutine(t->Sequence());
    // The routine does not even run up to its first wait, or a second "begin" would be in the
    // trace.
    EXPECT_EQ(t->trace.size(), 1u) << "an inactive object cannot start a routine";
}

TEST_F(SchedulingTest, FixedStepsFollowScaledTime) {
    struct Counter : Component {
        KV_COMPONENT(Counter)
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto* c = GameObject::Create("x")->AddComponent<Counter>();
    engine.RunFrames(60, 1.0f / 60.0f);
    // 60 frames of 1/60 s make 1 s, and 1 / 0.02 = 50. At scale 0 the next 60 frames add no steps,
    // and only the unscaled clock goes on to 2 s.
    EXPECT_EQ(c->steps, 50) << "one second holds 50 steps of 0.02 s";
    Time::timeScale = 0.0f;
    engine.RunFrames(60, 1.0f / 60.0f);
    EXPECT_EQ(c->steps, 50);
    EXPECT_NEAR(Time::unscaledTime, 2.0, 1e-4);
    EXPECT_NEAR(Time::time, 1.0, 1e-4);
}

// The object must outlive the first 0.4 s and be gone after 0.6 s, on either side of its 0.5 s
// delay.
TEST_F(SchedulingTest, DelayedDestroy) {
    GameObject* go = GameObject::Create("x");
    Ref<GameObject> r(go);
    Destroy(go, 0.5f);
    Run(0.4);
    EXPECT_TRUE(r);
    Run(0.2);
    EXPECT_FALSE(r);
}
