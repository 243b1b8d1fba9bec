/*
 * Builds the pool of track segments from lists of codes, one clone per physics step, so the work
 * is spread out and GetPercent can report progress. CallStart counts the codes and opens the gate;
 * MakeNextClone then walks scenes with indexI and codes with indexJ, gathering clones in
 * listTerrainNow until a scene is complete.
 */
#include "run/CreatePoolTerrains.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "run/TerrainInformation.h"

namespace kv {

void CreatePoolTerrains::CallStart() {
    indexI = 0;
    totalObject = 0;
    listTerrainNow.clear();
    for (const ListCodeTerrain& scene : listSceneTerrain) totalObject += static_cast<int>(scene.listTerrain.size());
    mesStart = true;
}

float CreatePoolTerrains::GetPercent() const {
    // Nothing to make counts as done once started, never as a division by zero.
    if (totalObject <= 0) return mesStart ? 1.0f : 0.0f;
    return static_cast<float>(runTime) / static_cast<float>(totalObject);
}

void CreatePoolTerrains::FixedUpdate() {
    // The count test also guarantees that a code is left, which MakeNextClone needs before it
    // indexes the lists.
    if (mesStart && runTime < totalObject) MakeNextClone();
}

GameObject* CreatePoolTerrains::FindTemplate(const std::string& code) const {
    for (const Ref<GameObject>& t : listTypeTerrain) {
        const auto* info = t ? t->GetComponent<TerrainInformation>() : nullptr;
        if (info && info->codeTerrain == code) return t.get();
    }
    return nullptr;
}

void CreatePoolTerrains::MakeNextClone() {
    // Empty scenes add no clones and get an empty list.
    while (indexI < static_cast<int>(listSceneTerrain.size()) &&
           listSceneTerrain[static_cast<size_t>(indexI)].listTerrain.empty()) {
        listUseTerrain.emplace_back();
        ++indexI;
    }
    const auto& codes = listSceneTerrain[static_cast<size_t>(indexI)].listTerrain;
    const std::string& code = codes[static_cast<size_t>(indexJ)];
    GameObject* clone = nullptr;
    if (GameObject* model = FindTemplate(code)) {
        clone = Instantiate(model, transform());
        // Runs while the clone is still active, before it is put away.
        if (auto* info = clone->GetComponent<TerrainInformation>()) info->GetStart();
        clone->SetActive(false);
    } else {
        Debug::Log("No track segment template for code " + code);
    }
    // A code without a template stores an empty entry and still counts, so positions match the
    // codes and progress can reach 1.
    listTerrainNow.emplace_back(clone);
    ++runTime;
    if (++indexJ < static_cast<int>(codes.size())) return;
    listUseTerrain.emplace_back(std::move(listTerrainNow));
    // A moved-from vector has no promised content, so it is emptied before the next scene fills
    // it.
    listTerrainNow.clear();
    ++indexI;
    indexJ = 0;
}

}  // namespace kv
