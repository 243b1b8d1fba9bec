/*
 * Builds the small world that the track tests run in: an engine, a physics world, a pool with its
 * templates, a stream on a camera and a hero. MakePool comes first and FillPool then runs frames
 * until the clones exist, so that a stream has segments to lay. Pool and hero are passed on
 * through Modules, which is put back to its defaults before and after each test.
 */
#include "tests/track/TrackFixture.h"

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "run/TerrainInformation.h"
#include "state/Modules.h"

namespace kv {

TrackFixture::TrackFixture() {
    Time::Reset();
    Modules::ResetToDefaults();
    // Must follow ResetToDefaults, which would otherwise overwrite it.
    Modules::gameGuide = "NO";
    Debug::SetEcho(false);
    engine_ = std::make_unique<Engine>(EngineConfig{true, 7});
    physics_ = std::make_unique<PhysicsWorld>();
}

TrackFixture::~TrackFixture() {
    // Objects go first, while the physics world and the engine they may use still exist.
    engine_->DestroyAll();
    physics_.reset();
    engine_.reset();
    Modules::ResetToDefaults();
}

CreatePoolTerrains* TrackFixture::MakePool(const std::vector<SegmentPlan>& templates,
                                           const std::vector<std::vector<std::string>>& scenes) {
    GameObject* pool = GameObject::Create("PoolTerrains");
    auto* filler = pool->AddComponent<CreatePoolTerrains>();
    GameObject* library = GameObject::Create("Templates");
    // Templates hang below an inactive parent, so they are not active in the scene themselves.
    library->SetActive(false);
    for (const SegmentPlan& plan : templates) {
        GameObject* t = GameObject::Create("Segment " + plan.code, library->transform());
        auto* info = t->AddComponent<TerrainInformation>();
        info->codeTerrain = plan.code;
        info->lengthTerrain = plan.length;
        info->listTerrainRan = plan.alternatives;
        info->percentRan = plan.percentRan;
        info->supportMenu = plan.supportMenu;
        filler->listTypeTerrain.emplace_back(t);
    }
    for (const auto& codes : scenes) filler->listSceneTerrain.emplace_back(codes);
    Modules::poolTerrains = pool;
    return filler;
}

void TrackFixture::FillPool(CreatePoolTerrains* pool) {
    pool->CallStart();
    // The guard ends the wait after 10000 frames if the pool does not fill.
    for (int guard = 0; !pool->Filled() && guard < 10000; ++guard) Frames(1);
}

TerrainController* TrackFixture::MakeStream(std::vector<int> normal, std::vector<int> bonus, int front) {
    GameObject* camera = GameObject::Create("MainCamera");
    // The camera is off while the fields are set and is switched on last, so code that runs on
    // activation finds them filled in.
    camera->SetActive(false);
    auto* stream = camera->AddComponent<TerrainController>();
    stream->listIndexScenesNormal = std::move(normal);
    stream->listIndexScenesBonus = std::move(bonus);
    stream->maxShowTerrainFront = front;
    stream->maxShowTerrainBack = front;
    camera->SetActive(true);
    return stream;
}

GameObject* TrackFixture::MakeHero(const Vector3& at) {
    GameObject* hero = GameObject::Create("Hero");
    hero->transform()->SetPosition(at);
    Modules::mainCharacter = hero;
    return hero;
}

std::vector<std::string> TrackFixture::QueueCodes(const TerrainController& stream) {
    std::vector<std::string> codes;
    for (const auto& s : stream.listShowTerrain) codes.push_back(s->GetComponent<TerrainInformation>()->codeTerrain);
    return codes;
}

// Gives positions in queue order, so index i here belongs to index i of QueueCodes.
std::vector<float> TrackFixture::QueueZ(const TerrainController& stream) {
    std::vector<float> z;
    for (const auto& s : stream.listShowTerrain) z.push_back(s->transform()->position().z);
    return z;
}

}  // namespace kv
