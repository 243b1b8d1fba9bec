/*
 * Reads the track once and serves it to the pools, the terrain stream and the still backdrop. All
 * three share one static record: filling the pools also stores the scene lists that the stream is
 * given later, so the pools come first, while the backdrop needs only the track data. If the track
 * could not be read, each of the three returns without doing anything.
 */
#include "content/scenes/TrackContent.h"

#include <optional>
#include <string>

#include "content/items/ItemEffects.h"
#include "content/sounds/SoundBank.h"
#include "content/track/TrackBuilder.h"
#include "content/track/TrackLoader.h"
#include "platform/core/ContentPath.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "run/CreatePoolTerrains.h"
#include "run/HighItemsController.h"
#include "run/PlayParticle.h"
#include "run/TerrainController.h"
#include "state/Modules.h"

namespace kv {
namespace {

constexpr int kAirCoins = 40;
constexpr int kCoinBursts = 8;
constexpr int kItemBursts = 3;
constexpr float kBackdropEnd = 160.0f;  // past the fog's far end
constexpr int kBackdropLaps = 4;

struct Loaded {
    std::optional<TrackData> data;
    TrackScenes scenes;
};

// The first call does the reading. A failure is kept as well, so it is logged once and not tried
// again.
Loaded& Track() {
    static Loaded loaded = [] {
        Loaded l;
        std::string error;
        l.data = TrackLoader::Load(ContentPath("track"), &error);
        if (!l.data) Debug::Log("Track not loaded: " + error);
        return l;
    }();
    return loaded;
}

// The first segment with the code wins; null means the scene has none.
const TrackSegment* FindSegment(const TrackScene& scene, const std::string& code) {
    for (const TrackSegment& segment : scene.segments)
        if (segment.code == code) return &segment;
    return nullptr;
}

// Templates stay inactive under a root of their own that outlives every scene.
Transform* TemplatesRoot() {
    GameObject* root = GameObject::Create("TrackTemplates");
    root->SetActive(false);
    DontDestroyOnLoad(root);
    return root->transform();
}

// Enough bursts for a quick run of coins; each plays where its pickup was taken.
void AddPickupEffects(HighItemsController* high, Transform* pool) {
    auto sounding = [](GameObject* effect, const char* sound) {
        effect->GetComponent<PlayParticle>()->audioPlay = SoundBank::Get(sound);
        return effect;
    };
    for (int i = 0; i < kCoinBursts; ++i) high->listParEatCoins.emplace_back(sounding(ItemEffects::BuildEatCoin(pool), "EatCoin"));
    for (int i = 0; i < kItemBursts; ++i)
        high->listParEatItems.emplace_back(sounding(ItemEffects::BuildEatItem(pool), "EatPowerUp"));
}

}  // namespace

void TrackContent::FillPools(GameObject* poolTerrains, GameObject* poolOthers) {
    Loaded& track = Track();
    // The CreatePoolTerrains component marks a filled pool. Without this test a later scene load
    // would build the templates and bursts a second time.
    if (!track.data || poolTerrains->GetComponent<CreatePoolTerrains>()) return;
    track.scenes = TrackBuilder::BuildPools(*track.data, poolTerrains, poolOthers, TemplatesRoot(), kAirCoins);
    AddPickupEffects(poolOthers->GetComponent<HighItemsController>(), poolOthers->transform());
}

void TrackContent::SetUpStream(TerrainController* stream) {
    const Loaded& track = Track();
    // Looks for the same mark on the shared pool, since the scene lists are empty until the pools
    // are built.
    const bool pooled = Modules::poolTerrains && Modules::poolTerrains->GetComponent<CreatePoolTerrains>();
    if (!track.data || !pooled) return;
    stream->listIndexScenesNormal = track.scenes.normal;
    stream->listIndexScenesBonus = track.scenes.bonus;
    TrackBuilder::ApplyStreamTuning(*track.data, stream);
}

void TrackContent::BuildBackdrop(Transform* parent, float fromZ) {
    const Loaded& track = Track();
    if (!track.data || track.data->scenes.empty()) return;
    const TrackScene& scene = track.data->scenes.front();
    float z = fromZ;
    // Repeats the scene until z reaches 160. From -14, a scene 60 long made of pieces of 20 passes
    // 46 and 106 and ends at 166 on its third lap. The lap limit also ends the loop when no code
    // matches a segment and z stands still.
    for (int lap = 0; lap < kBackdropLaps && z < kBackdropEnd; ++lap)
        for (const std::string& code : scene.codes) {
            const TrackSegment* segment = FindSegment(scene, code);
            if (!segment || z >= kBackdropEnd) continue;
            GameObject* piece = TrackBuilder::BuildSegment(*track.data, *segment, parent);
            // Pieces are placed by their middle: one of length 20 starting at -14 sits at -4, and
            // the next starts at 6.
            piece->transform()->SetLocalPosition({0.0f, 0.0f, z + 0.5f * segment->length});
            piece->SetActive(true);
            z += segment->length;
        }
}

}  // namespace kv
