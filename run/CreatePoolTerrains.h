#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "run/ListCodeTerrain.h"
#include "run/ListUseTerrain.h"
#include "run/PoolFiller.h"

namespace kv {

// The pool of track segment clones, one per code occurrence of every scene, made one per physics
// step while the loading screen runs and kept for the whole program.
class CreatePoolTerrains final : public Component, public PoolFiller {
    KV_COMPONENT(CreatePoolTerrains)
public:
    std::vector<Ref<GameObject>> listTypeTerrain;  // one inactive template per code
    std::vector<ListCodeTerrain> listSceneTerrain;
    std::vector<ListUseTerrain> listUseTerrain;
    int totalObject = 0;
    int runTime = 0;
    bool mesStart = false;
    int indexI = 0;
    int indexJ = 0;
    std::vector<Ref<GameObject>> listTerrainNow;

    void CallStart() override;
    float GetPercent() const override;
    void FixedUpdate() override;
    bool Filled() const { return mesStart && runTime >= totalObject; }

private:
    GameObject* FindTemplate(const std::string& code) const;
    void MakeNextClone();
};

}  // namespace kv
