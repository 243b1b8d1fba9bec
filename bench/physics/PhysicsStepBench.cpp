#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace kv {
namespace {

// A run in miniature: ten track segments of 30 boxes and 50 coin triggers each slide towards a
// hero standing on the first one, and wrap round to the far end when they pass behind it.
class Track {
public:
    static constexpr int kSegments = 10;
    static constexpr float kLength = 30.0f;

    Track() {
        for (int s = 0; s < kSegments; ++s) segments_.push_back(Segment(s * kLength));
        GameObject* hero = GameObject::Create("Hero");
        hero->SetLayer(Layers::Hero);
        hero->transform()->SetPosition({0, 1.0f, 0});
        hero->AddComponent<Rigidbody>()->SetFreezeRotation(true);
        hero->AddComponent<BoxCollider>()->SetSize({1, 2, 1});
        world_.WarmUp();
    }

    void Step(float dt) {
        for (Transform* t : segments_) {
            t->Translate({0, 0, -speed_ * dt});
            if (t->position().z < -kLength) t->Translate({0, 0, kSegments * kLength});
        }
        world_.PhysicsStep(dt);
    }

    void SetSpeed(float s) { speed_ = s; }
    PhysicsWorld& world() { return world_; }

private:
    static Transform* Segment(float z) {
        GameObject* root = GameObject::Create("Segment");
        root->transform()->SetPosition({0, 0, z});
        for (int i = 0; i < 30; ++i) {
            GameObject* box = GameObject::Create("Box", root->transform());
            box->SetLayer(i == 0 ? Layers::Terrain : Layers::Barrier);
            // The first box is the floor; the rest stand in the outer lanes, clear of the hero.
            box->transform()->SetLocalPosition(i == 0 ? Vector3(0, -0.5f, kLength / 2)
                                                      : Vector3(i % 2 ? 5.0f : -5.0f, 1, float(i)));
            box->AddComponent<BoxCollider>()->SetSize(i == 0 ? Vector3(15, 1, kLength) : Vector3(2, 2, 1));
        }
        for (int i = 0; i < 50; ++i) {
            GameObject* coin = GameObject::Create("Coin", root->transform());
            coin->transform()->SetLocalPosition({float(i % 3 - 1) * 5.0f, 3, i * 0.6f});
            auto* volume = coin->AddComponent<SphereCollider>();
            volume->SetRadius(0.4f);
            volume->SetTrigger(true);
        }
        return root->transform();
    }

    std::vector<Transform*> segments_;
    PhysicsWorld world_;
    float speed_ = 20.0f;
};

void BM_StepMovingTrack(benchmark::State& state) {
    Engine engine;
    Track track;
    track.SetSpeed(static_cast<float>(state.range(0)));
    for (int i = 0; i < 100; ++i) track.Step(0.02f);  // settle the hero
    for (auto _ : state) track.Step(0.02f);
    state.SetLabel("1 body, 300 boxes, 500 coin triggers");
}
BENCHMARK(BM_StepMovingTrack)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

// A frame of a run as the queries see it: the track moves, then the autopilot and the blob
// shadows ask ray casts down the three lanes and sphere overlaps for pickups (range(0) of each).
void BM_QueriesAfterTrackMoved(benchmark::State& state) {
    Engine engine;
    Track track;
    for (int i = 0; i < 100; ++i) track.Step(0.02f);
    const int queries = static_cast<int>(state.range(0));
    std::vector<Collider*> found;
    RaycastHit hit;
    const unsigned solid = Layers::Mask(Layers::Terrain) | Layers::Mask(Layers::Barrier);
    for (auto _ : state) {
        track.Step(0.02f);
        for (int q = 0; q < queries; ++q) {
            const float x = static_cast<float>(q % 3 - 1) * 5.0f;
            benchmark::DoNotOptimize(track.world().Raycast({x, 1, 0}, {0, 0, 1}, 60.0f, solid, false, &hit));
            benchmark::DoNotOptimize(track.world().OverlapSphere({x, 3, 10}, 1.5f, ~0u, true, &found));
        }
    }
    state.SetLabel("a step, then that many ray casts and overlaps");
}
BENCHMARK(BM_QueriesAfterTrackMoved)->Arg(1)->Arg(12)->Unit(benchmark::kMicrosecond);

void BM_FirstStepAfterWarmUp(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        auto track = std::make_unique<Track>();
        state.ResumeTiming();
        track->Step(0.02f);
        state.PauseTiming();
        track.reset();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstStepAfterWarmUp)->Unit(benchmark::kMicrosecond)->Iterations(50);

}  // namespace
}  // namespace kv

BENCHMARK_MAIN();
