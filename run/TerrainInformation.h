#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace kv {

// One track segment: its code, length, alternatives and the barriers and pickups it carries,
// which every placement resets (spread over frames while running).
class TerrainInformation final : public Component {
    KV_COMPONENT(TerrainInformation)
public:
    std::string codeTerrain = "A00";
    float lengthTerrain = 5.0f;
    std::vector<std::string> listTerrainRan;
    int percentRan = 0;
    bool supportMenu = true;
    // Nothing covers the track (no tunnel roof): a hero coming down from the sky can land on it.
    bool openAbove = true;
    Ref<GameObject> objectTwoSide;
    Ref<GameObject> containDisplays;
    Ref<GameObject> containInsteads;
    Ref<GameObject> coinDisplays;
    Ref<GameObject> coinInsteads;
    std::vector<Ref<GameObject>> listObjectChilds;
    std::vector<Ref<GameObject>> listDisplays;
    std::vector<Ref<GameObject>> listInsteads;
    std::vector<Vector3> listOriginPointDisplays;
    std::vector<Vector3> listOriginPointInsteads;
    int runReset = 0;
    int typeReset = 0;
    bool startReset = false;
    int handelPerTime = 10;

    // Once per fresh clone: captures what the segment carries and where it was authored.
    void GetStart();
    // Each time the segment is placed on the track.
    void Restart(bool handleSafe);
    void Update() override;

private:
    static void AppendChildren(const Ref<GameObject>& parent, std::vector<Ref<GameObject>>* out);
    static void AppendGrandchildren(const Ref<GameObject>& parent, std::vector<Ref<GameObject>>* out);
    void CaptureListedChilds();
    void ResetInstead(size_t index);
    void ResetDisplay(size_t index);
    bool SpreadResetStep();
};

}  // namespace kv
