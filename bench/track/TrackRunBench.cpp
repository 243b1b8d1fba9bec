// CPU time of one frame of a headless run at the highest game speed: the track stream with its
// barriers, pickups and air lines, and the physics step.
#include <memory>

#include <benchmark/benchmark.h>

#include "content/track/TrackBuilder.h"
#include "content/track/TrackLoader.h"
#include "platform/core/ContentPath.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "run/CreatePoolTerrains.h"
#include "run/HighItemsController.h"
#include "run/TerrainController.h"
#include "state/Modules.h"

namespace kv {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Needs an engine already constructed, because the pools fill over frames run through
// Engine::Current(). Returns null before creating any object when the track data does not load.
TerrainController* BuildRun() {
    std::string error;
    auto data = TrackLoader::Load(ContentPath("track"), &error);
    if (!data) return nullptr;
    GameObject* poolRoot = GameObject::Create("PoolTerrains");
    GameObject* others = GameObject::Create("PoolOthers");
    GameObject* templates = GameObject::Create("TrackTemplates");
    templates->SetActive(false);
    const TrackScenes scenes = TrackBuilder::BuildPools(*data, poolRoot, others, templates->transform(), 40);
    auto* pool = poolRoot->GetComponent<CreatePoolTerrains>();
    Modules::poolTerrains = poolRoot;
    Modules::poolOthers = others;
    // Filling is spread over frames, so the engine is stepped until the pool reports that it is
    // full; the stream set up below draws on those pools.
    pool->CallStart();
    while (!pool->Filled()) Engine::Current().Frame(kFrame);
    Modules::mainCharacter = GameObject::Create("Hero");
    GameObject* camera = GameObject::Create("MainCamera");
    // The camera stays inactive while the controller gets its scene lists and tuning, so it is
    // fully configured before its object becomes active.
    camera->SetActive(false);
    auto* stream = camera->AddComponent<TerrainController>();
    stream->listIndexScenesNormal = scenes.normal;
    stream->listIndexScenesBonus = scenes.bonus;
    TrackBuilder::ApplyStreamTuning(*data, stream);
    camera->SetActive(true);
    return stream;
}

void BM_TrackFrameAtTopSpeed(benchmark::State& state) {
    // Time and Modules hold static state that outlives a run, so both arguments must start from
    // the same reset values.
    Time::Reset();
    Modules::ResetToDefaults();
    Modules::gameGuide = "NO";
    Debug::SetEcho(false);
    Engine engine(EngineConfig{true, 11});
    PhysicsWorld physics;
    TerrainController* stream = BuildRun();
    if (!stream) {
        state.SkipWithError("track data did not load");
        return;
    }
    physics.WarmUp();
    stream->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = Modules::maxSpeedGame;
    Modules::useJumper = state.range(0) != 0;  // air lines on top of the ground track
    // 600 frames at 1/60 s are ten seconds of game time, run untimed so that the measured frames
    // exclude the start-up.
    engine.RunFrames(600, kFrame);
    for (auto _ : state) engine.Frame(kFrame);
    state.counters["segments"] = static_cast<double>(stream->listShowTerrain.size());
    // Modules still points at the pools and the hero after this, so the reset follows directly.
    engine.DestroyAll();
    Modules::ResetToDefaults();
}
BENCHMARK(BM_TrackFrameAtTopSpeed)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kv

BENCHMARK_MAIN();
